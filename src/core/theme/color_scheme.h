#pragma once

#include <QColor>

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
