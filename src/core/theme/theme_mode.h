#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>

// themeModeProvider: light, dark or system; starts light on every run and is never stored.
class ThemeModeState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY modeChanged)
public:
    enum Mode { Light, Dark, System };
    Q_ENUM(Mode)

    explicit ThemeModeState(QObject *parent = nullptr) : QObject(parent) {}
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // This desktop form has no system colour-scheme query, so System draws light.
    bool dark() const { return m_mode == Dark; }

signals:
    void modeChanged();

private:
    Mode m_mode = Light;
};

// The active theme for the views: every colour eases from one theme to the other over 200 ms.
class ThemeColors : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(qreal darkness READ darkness NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor errorColor READ errorColor NOTIFY changed)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor line READ line NOTIFY changed)
    Q_PROPERTY(QColor inputFill READ inputFill NOTIFY changed)
    Q_PROPERTY(QColor inputLabel READ inputLabel NOTIFY changed)
    Q_PROPERTY(QColor inputPrefixIcon READ inputPrefixIcon NOTIFY changed)
    Q_PROPERTY(QColor softShadow READ softShadow NOTIFY changed)
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(int inputRadius READ inputRadius CONSTANT)
    Q_PROPERTY(QColor inputFocusedLine READ inputFocusedLine CONSTANT)
    Q_PROPERTY(qreal inputFocusedLineWidth READ inputFocusedLineWidth CONSTANT)
    Q_PROPERTY(int inputPadding READ inputPadding CONSTANT)
    Q_PROPERTY(int snackRadius READ snackRadius CONSTANT)

public:
    static constexpr int kAnimationMs = 200;

    explicit ThemeColors(ThemeModeState *mode, QObject *parent = nullptr);

    bool dark() const { return m_mode->dark(); }
    qreal darkness() const { return m_darkness; }
    QString fontFamily() const { return m_light.fontFamily; }
    QColor primary() const { return mix(m_light.scheme.primary, m_dark.scheme.primary); }
    QColor secondary() const { return mix(m_light.scheme.secondary, m_dark.scheme.secondary); }
    QColor onPrimary() const { return mix(m_light.scheme.onPrimary, m_dark.scheme.onPrimary); }
    QColor surface() const { return mix(m_light.scheme.surface, m_dark.scheme.surface); }
    QColor onSurface() const { return mix(m_light.scheme.onSurface, m_dark.scheme.onSurface); }
    QColor onSurfaceVariant() const { return mix(m_light.scheme.onSurfaceVariant, m_dark.scheme.onSurfaceVariant); }
    QColor outline() const { return mix(m_light.scheme.outline, m_dark.scheme.outline); }
    QColor errorColor() const { return mix(m_light.scheme.error, m_dark.scheme.error); }
    QColor pageBackground() const { return mix(m_light.pageBackground, m_dark.pageBackground); }
    QColor text() const { return mix(m_light.text, m_dark.text); }
    QColor card() const { return mix(m_light.card, m_dark.card); }
    QColor line() const { return mix(m_light.line, m_dark.line); }
    QColor inputFill() const { return mix(m_light.inputFill, m_dark.inputFill); }
    QColor inputLabel() const { return mix(m_light.inputLabel, m_dark.inputLabel); }
    QColor inputPrefixIcon() const { return mix(m_light.inputPrefixIcon, m_dark.inputPrefixIcon); }
    QColor softShadow() const { return mix(m_light.softShadow, m_dark.softShadow); }
    int cardRadius() const { return m_light.cardRadius; }
    int inputRadius() const { return m_light.inputRadius; }
    QColor inputFocusedLine() const { return m_light.inputFocusedLine; }
    qreal inputFocusedLineWidth() const { return m_light.inputFocusedLineWidth; }
    int inputPadding() const { return m_light.inputPadding; }
    int snackRadius() const { return m_light.snackRadius; }

    // The settled theme of the current mode.
    const AppThemeData &current() const { return dark() ? m_dark : m_light; }

    // Interpolates in premultiplied-free RGBA; t = 0 light, 1 dark.
    static QColor lerp(const QColor &a, const QColor &b, qreal t);

signals:
    void changed();

private:
    QColor mix(const QColor &light, const QColor &dark) const { return lerp(light, dark, m_darkness); }

    ThemeModeState *m_mode;
    AppThemeData m_light = AppTheme::light();
    AppThemeData m_dark = AppTheme::dark();
    qreal m_darkness = 0;
    QVariantAnimation m_animation;
};
