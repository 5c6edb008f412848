#include "core/theme/color_scheme.h"

// Placeholder until the tonal generator lands: a fixed, readable scheme.
ColorScheme generateColorScheme(const QColor &seed, bool dark)
{
    ColorScheme s;
    s.dark = dark;
    s.primary = seed;
    s.onPrimary = dark ? QColor(0x1e1b4b) : QColor(Qt::white);
    s.primaryContainer = dark ? seed.darker(200) : seed.lighter(160);
    s.onPrimaryContainer = dark ? QColor(Qt::white) : QColor(0x1e1b4b);
    s.secondary = s.tertiary = seed;
    s.onSecondary = s.onTertiary = s.onPrimary;
    s.secondaryContainer = s.tertiaryContainer = s.primaryContainer;
    s.onSecondaryContainer = s.onTertiaryContainer = s.onPrimaryContainer;
    s.error = dark ? QColor(0xffb4ab) : QColor(0xba1a1a);
    s.onError = dark ? QColor(0x690005) : QColor(Qt::white);
    s.errorContainer = dark ? QColor(0x93000a) : QColor(0xffdad6);
    s.onErrorContainer = dark ? QColor(0xffdad6) : QColor(0x410002);
    s.surface = dark ? QColor(0x131318) : QColor(0xfcf8ff);
    s.onSurface = dark ? QColor(0xe4e1e9) : QColor(0x1b1b21);
    s.surfaceVariant = dark ? QColor(0x46464f) : QColor(0xe4e1ec);
    s.onSurfaceVariant = dark ? QColor(0xc7c5d0) : QColor(0x46464f);
    s.outline = dark ? QColor(0x918f9a) : QColor(0x777680);
    s.outlineVariant = dark ? QColor(0x46464f) : QColor(0xc7c5d0);
    s.shadow = s.scrim = QColor(Qt::black);
    s.inverseSurface = dark ? QColor(0xe4e1e9) : QColor(0x303036);
    s.onInverseSurface = dark ? QColor(0x303036) : QColor(0xf3eff7);
    s.inversePrimary = seed.lighter(140);
    s.surfaceTint = seed;
    return s;
}
