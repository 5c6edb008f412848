#pragma once

#include "core/theme/tone.h"

#include <QString>

// The colour the theme gives a tone, as "#10B981": the tables keep the colours users see.
inline QString hex(int tone)
{
    return tone::color(tone).name().toUpper();
}
