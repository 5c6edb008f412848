/*
 * Returns the fixed sRGB colour of each tone value, and the same colours serve both brightnesses.
 */
#include "core/theme/tone.h"

namespace tone {

QColor color(int t)
{
    switch (t) {
    case Positive:
        return QColor(0x10, 0xB9, 0x81);
    case Caution:
        return QColor(0xF5, 0x9E, 0x0B);
    case Negative:
        return QColor(0xF4, 0x3F, 0x5E);
    case Indigo:
        return QColor(0x63, 0x66, 0xF1);
    case Cyan:
        return QColor(0x22, 0xD3, 0xEE);
    case Violet:
        return QColor(0x8B, 0x5C, 0xF6);
    case Orange:
        return QColor(0xF9, 0x73, 0x16);
    case Magenta:
        return QColor(0xD9, 0x46, 0xEF);
    // Neutral and any unrecognised value share this slate default.
    default:
        return QColor(0x64, 0x74, 0x8B);
    }
}

} // namespace tone
