#pragma once

#include "core/theme/tone.h"

#include <QMetaEnum>
#include <QString>

// A tone by its name ("Positive", "Indigo"), so the tables read as what a mark says.
inline QString toneName(int tone)
{
    return QString::fromLatin1(QMetaEnum::fromType<tone::Tone>().valueToKey(tone));
}
