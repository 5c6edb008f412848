#pragma once

#include <QColor>
#include <QObject>

// What a mark on a screen says; the theme gives it its colour (Theme.tone(t) in a view).
// State classes hand views a tone, never a colour.
namespace tone {
Q_NAMESPACE
enum Tone {
    Neutral,  // unknown or nothing to report
    Positive, // done, paid, money in
    Caution,  // waiting, pending, refunded
    Negative, // failed, money out
    // The accents that tell kinds of things apart.
    Indigo,
    Cyan,
    Violet,
    Orange,
    Magenta,
};
Q_ENUM_NS(Tone)

QColor color(int tone);
} // namespace tone
