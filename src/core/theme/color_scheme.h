#pragma once

#include <QColor>

// A colour as hue and chroma of CAM16 (default viewing conditions: D65 white, a mid-grey
// background, average surround) and tone, the CIELAB lightness L* (0 black .. 100 white).
struct Hct
{
    double hue = 0;    // degrees, [0, 360)
    double chroma = 0; // CAM16 chroma
    double tone = 0;   // L*
};

Hct hctFromColor(const QColor &color);

// The sRGB colour of the given hue and tone with the chroma asked for, or the most the sRGB
// gamut holds at that hue and tone. The tone is kept; chroma gives way first.
QColor colorFromHct(double hue, double chroma, double tone);

// CIELAB L* of an sRGB colour.
double lstarFromColor(const QColor &color);

// One hue and chroma at every tone.
class TonalPalette
{
public:
    TonalPalette() = default;
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    QColor tone(double t) const { return colorFromHct(m_hue, m_chroma, t); }

private:
    double m_hue = 0;
    double m_chroma = 0;
};

// The six palettes a scheme is drawn from, derived from a seed colour.
struct CorePalettes
{
    TonalPalette primary, secondary, tertiary, neutral, neutralVariant, error;
    static CorePalettes fromSeed(const QColor &seed);
};

// A full Material 3 palette derived from one seed colour, for one brightness.
struct ColorScheme
{
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor outline, outlineVariant, shadow, scrim;
    QColor inverseSurface, onInverseSurface, inversePrimary, surfaceTint;
};

// Tonal palettes in a hue-chroma-tone space, with the Material 3 tone of each role.
ColorScheme generateColorScheme(const QColor &seed, bool dark);
