#pragma once

#include <QColor>
#include <QList>
#include <QObject>

// The gradients the views fill with; the theme gives each its colours (Theme.gradient(g) in a
// view). State classes name a gradient, never its colours.
namespace gradient {
Q_NAMESPACE
enum Gradient {
    Brand,  // indigo, violet, magenta: buttons, lit tiles, cards
    Logo,   // indigo, violet, orange: avatars, logos, the profile drawer
    Sunset, // light orange to orange
    Prism,  // indigo, violet, pink, cyan
    Mint,   // green to cyan, left to right
};
Q_ENUM_NS(Gradient)

// From the top-left to the bottom-right corner unless horizontal.
QList<QColor> colors(int gradient);
bool horizontal(int gradient);
} // namespace gradient
