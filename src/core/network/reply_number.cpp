/*
 * Converts JSON numbers to qint64 without an out-of-range cast: each double is checked against
 * ±2^63 before static_cast.
 */
#include "core/network/reply_number.h"

#include <cmath>
#include <limits>

namespace replynum {

namespace {
// 2^63: the first double above qint64's range; -2^63 is the smallest qint64 itself.
constexpr double kTwo63 = 9223372036854775808.0;
} // namespace

std::optional<qint64> exact(double d)
{
    // -2^63 is allowed because it is qint64's minimum, and 2^63 is excluded. 5.0 gives 5, while
    // 5.5 and infinity give none.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -kTwo63 || d >= kTwo63)
        return std::nullopt;
    return static_cast<qint64>(d);
}

qint64 saturated(double d, qint64 nanValue)
{
    if (std::isnan(d))
        return nanValue;
    if (d >= kTwo63)
        return std::numeric_limits<qint64>::max();
    if (d <= -kTwo63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(d));
}

qint64 wholeOr(const QJsonValue &value, qint64 fallback)
{
    return value.isDouble() ? saturated(value.toDouble(), fallback) : fallback;
}

std::optional<qint64> integer(const QJsonValue &value)
{
    if (value.isDouble())
        return exact(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        // Text such as " 42 " is trimmed and parsed; "4.2" or "1e3" fails toLongLong and gives
        // none.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

} // namespace replynum
