#pragma once

#include <QJsonValue>
#include <QtGlobal>
#include <optional>

// Numbers from a reply become integers only through these: a double outside qint64's range
// (1e308 is valid JSON) must never reach a plain cast, which is undefined behaviour.
namespace replynum {

// The value when it is a whole number inside qint64's range; none otherwise.
std::optional<qint64> exact(double d);

// Cut towards zero and held inside qint64's range; `nanValue` for NaN.
qint64 saturated(double d, qint64 nanValue = 0);

// A JSON number cut and saturated as above; `fallback` for anything that is not a number.
qint64 wholeOr(const QJsonValue &value, qint64 fallback = 0);

// An id as a reply gives it: a whole JSON number inside qint64's range, or a text of one
// ("5"); none for anything else (7.5, 1e308, "x").
std::optional<qint64> integer(const QJsonValue &value);

} // namespace replynum
