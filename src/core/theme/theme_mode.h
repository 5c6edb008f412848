/*
 * Declares the holder of the light, dark or system mode and ThemeColors, which views bind to for
 * colours and metrics. ThemeModeState only stores the mode and signals when it changes.
 * ThemeColors listens to it, animates m_darkness between 0 and 1, and answers each mode-dependent
 * colour by blending the light theme with the dark theme at that fraction. The dark theme is built
 * on first need. Values that are the same in both brightnesses read only m_light and are CONSTANT;
 * every other property shares the one changed signal.
 */
#pragma once

#include <optional>

#include "core/theme/app_theme.h"
#include "core/theme/gradient.h"
#include "core/theme/tone.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>
#include <QVariantList>

// themeModeProvider: light, dark or system; starts light on every run and is never stored.
class ThemeModeState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY modeChanged)
public:
    // Only Dark makes dark() true.
    enum Mode { Light, Dark, System };
    Q_ENUM(Mode)

    explicit ThemeModeState(QObject *parent = nullptr) : QObject(parent) {}
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // This desktop form has no system colour-scheme query, so System draws light.
    bool dark() const { return m_mode == Dark; }

signals:
    // Also the notify signal of the dark property.
    void modeChanged();

private:
    // Every new instance starts in Light.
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
    Q_PROPERTY(QColor snackFill READ snackFill NOTIFY changed)
    Q_PROPERTY(QColor snackText READ snackText NOTIFY changed)
    Q_PROPERTY(QColor fieldFill READ fieldFill NOTIFY changed)
    Q_PROPERTY(QColor indigo READ indigo CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor magenta READ magenta CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor lightOrange READ lightOrange CONSTANT)
    Q_PROPERTY(QColor cyan READ cyan CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor rose READ rose CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor slate READ slate CONSTANT)
    Q_PROPERTY(QColor hint READ hint CONSTANT)
    Q_PROPERTY(QColor pillPressed READ pillPressed CONSTANT)
    Q_PROPERTY(QColor darkSlate READ darkSlate CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    Q_PROPERTY(QColor scrimDeep READ scrimDeep CONSTANT)
    Q_PROPERTY(QVariantList brandColors READ brandColors CONSTANT)
    Q_PROPERTY(QVariantList logoColors READ logoColors CONSTANT)

public:
    // Length of the darkness animation in milliseconds.
    static constexpr int kAnimationMs = 200;

    // mode is dereferenced here and by dark(), so it must be non-null and outlive this object.
    explicit ThemeColors(ThemeModeState *mode, QObject *parent = nullptr);

    // Follows the target mode at once, while darkness is still moving; halfway through a switch to
    // dark, dark is true and darkness may be 0.4.
    bool dark() const { return m_mode->dark(); }
    qreal darkness() const { return m_darkness; }
    // The font family and the metrics below come from the light theme only.
    QString fontFamily() const { return m_light.fontFamily; }
    // Scheme roles blend through mixScheme, and the AppThemeData fields further down blend through
    // mix.
    QColor primary() const { return mixScheme(&ColorScheme::primary); }
    QColor secondary() const { return mixScheme(&ColorScheme::secondary); }
    QColor onPrimary() const { return mixScheme(&ColorScheme::onPrimary); }
    QColor surface() const { return mixScheme(&ColorScheme::surface); }
    QColor onSurface() const { return mixScheme(&ColorScheme::onSurface); }
    QColor onSurfaceVariant() const { return mixScheme(&ColorScheme::onSurfaceVariant); }
    QColor outline() const { return mixScheme(&ColorScheme::outline); }
    QColor errorColor() const { return mixScheme(&ColorScheme::error); }
    // Colours from the theme data itself rather than its generated scheme.
    QColor pageBackground() const { return mix(&AppThemeData::pageBackground); }
    QColor text() const { return mix(&AppThemeData::text); }
    QColor card() const { return mix(&AppThemeData::card); }
    QColor line() const { return mix(&AppThemeData::line); }
    QColor inputFill() const { return mix(&AppThemeData::inputFill); }
    QColor inputLabel() const { return mix(&AppThemeData::inputLabel); }
    QColor inputPrefixIcon() const { return mix(&AppThemeData::inputPrefixIcon); }
    QColor softShadow() const { return mix(&AppThemeData::softShadow); }
    int cardRadius() const { return m_light.cardRadius; }
    int inputRadius() const { return m_light.inputRadius; }
    // Read from the light theme only, so focus lines look the same in both modes.
    QColor inputFocusedLine() const { return m_light.inputFocusedLine; }
    qreal inputFocusedLineWidth() const { return m_light.inputFocusedLineWidth; }
    int inputPadding() const { return m_light.inputPadding; }
    int snackRadius() const { return m_light.snackRadius; }
    QColor snackFill() const { return mix(&AppThemeData::snackFill); }
    QColor snackText() const { return mix(&AppThemeData::snackText); }
    QColor fieldFill() const { return mix(&AppThemeData::fieldFill); }
    // The same in both brightnesses (the theme tests hold them so), hence constant.
    QColor indigo() const { return m_light.indigo; }
    QColor violet() const { return m_light.violet; }
    QColor magenta() const { return m_light.magenta; }
    QColor orange() const { return m_light.orange; }
    QColor lightOrange() const { return m_light.lightOrange; }
    QColor cyan() const { return m_light.cyan; }
    QColor green() const { return m_light.green; }
    QColor amber() const { return m_light.amber; }
    QColor rose() const { return m_light.rose; }
    QColor red() const { return m_light.red; }
    QColor slate() const { return m_light.slate; }
    QColor hint() const { return m_light.hint; }
    QColor pillPressed() const { return m_light.pillPressed; }
    QColor darkSlate() const { return m_light.darkSlate; }
    QColor scrim() const { return m_light.scrim; }
    QColor scrimDeep() const { return m_light.scrimDeep; }

    // The colour of a tone::Tone, the same in both brightnesses.
    Q_INVOKABLE QColor tone(int t) const { return tone::color(t); }
    // The colours of a gradient::Gradient, and whether it runs left to right (else diagonally).
    Q_INVOKABLE QVariantList gradient(int g) const;
    // Forwards to gradient::horizontal; only Mint is horizontal.
    Q_INVOKABLE bool horizontalGradient(int g) const { return gradient::horizontal(g); }
    // Gradient lists do not depend on the mode, which is why these two are CONSTANT.
    QVariantList brandColors() const { return gradient(gradient::Brand); }
    QVariantList logoColors() const { return gradient(gradient::Logo); }

    // The settled theme of the current mode.
    const AppThemeData &current() const { return dark() ? darkData() : m_light; }

    // Interpolates in premultiplied-free RGBA; t = 0 light, 1 dark.
    static QColor lerp(const QColor &a, const QColor &b, qreal t);

signals:
    // The one notify signal for every mode-dependent property; it fires at each mode change and on
    // every animation frame.
    void changed();

private:
    // The dark theme is generated only once something is drawn in it (most runs stay light).
    const AppThemeData &darkData() const
    {
        // darkData is const yet fills the cache, hence m_dark is mutable; the first call with
        // darkness above 0, or current() in dark mode, builds it.
        if (!m_dark)
            m_dark = AppTheme::dark();
        return *m_dark;
    }
    QColor mix(QColor AppThemeData::*field) const
    {
        // At darkness 0 or below the dark theme is never touched; at 0.5 each channel lands midway
        // between the two themes.
        return m_darkness <= 0 ? m_light.*field : lerp(m_light.*field, darkData().*field, m_darkness);
    }
    QColor mixScheme(QColor ColorScheme::*field) const
    {
        // Same blend as mix, for roles of the generated ColorScheme.
        return m_darkness <= 0 ? m_light.scheme.*field : lerp(m_light.scheme.*field, darkData().scheme.*field, m_darkness);
    }

    // Not owned; it supplies dark() and the modeChanged connection.
    ThemeModeState *m_mode;
    // The light theme is built at construction.
    AppThemeData m_light = AppTheme::light();
    mutable std::optional<AppThemeData> m_dark;
    // 0 is light, 1 is dark, and values in between appear only while the animation runs.
    qreal m_darkness = 0;
    // Owned by value; its valueChanged drives m_darkness.
    QVariantAnimation m_animation;
};
