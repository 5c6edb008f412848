/*
 * A mode change restarts the darkness animation from wherever the blend currently stands, towards
 * 1 for dark or 0 otherwise. Every animation step stores the value and emits changed, so every
 * colour property is read again.
 */
#include "core/theme/theme_mode.h"

void ThemeModeState::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

ThemeColors::ThemeColors(ThemeModeState *mode, QObject *parent) : QObject(parent), m_mode(mode)
{
    m_darkness = m_mode->dark() ? 1 : 0;
    m_animation.setDuration(kAnimationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_darkness = v.toReal();
        emit changed();
    });
    connect(m_mode, &ThemeModeState::modeChanged, this, [this] {
        m_animation.stop();
        // Starting from m_darkness instead of 0 or 1 keeps a reversal halfway through smooth.
        m_animation.setStartValue(m_darkness);
        m_animation.setEndValue(m_mode->dark() ? 1.0 : 0.0);
        m_animation.start();
        emit changed();
    });
}

QColor ThemeColors::lerp(const QColor &a, const QColor &b, qreal t)
{
    // The two ends return the inputs unchanged, with no float rounding.
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QVariantList ThemeColors::gradient(int g) const
{
    QVariantList out;
    for (const QColor &c : gradient::colors(g))
        out << c;
    return out;
}
