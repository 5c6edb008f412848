/*
 * Maps each gradient id to its list of colours, reusing tone accents where one exists, and reports
 * which gradient runs horizontally.
 */
#include "core/theme/gradient.h"

#include "core/theme/tone.h"

namespace gradient {

QList<QColor> colors(int g)
{
    const QColor indigo = tone::color(tone::Indigo), violet = tone::color(tone::Violet);
    switch (g) {
    case Logo:
        return {indigo, violet, tone::color(tone::Orange)};
    case Sunset:
        return {QColor(0xFB, 0x92, 0x3C), tone::color(tone::Orange)};
    case Prism:
        return {indigo, violet, QColor(0xEC, 0x48, 0x99), tone::color(tone::Cyan)};
    case Mint:
        return {tone::color(tone::Positive), tone::color(tone::Cyan)};
    // Brand and any id not listed share the indigo, violet and magenta list.
    default:
        return {indigo, violet, tone::color(tone::Magenta)};
    }
}

bool horizontal(int g)
{
    return g == Mint;
}

} // namespace gradient
