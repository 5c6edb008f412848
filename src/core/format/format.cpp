/*
 * Turns dates, durations, counts and money into display text. Dates come in through parseIso as
 * local QDateTime values, and each date formatter builds its text from the fixed English month
 * table plus the helpers for zero-padded numbers and the 12-hour clock. Money and counts are
 * handled as whole integers when a JSON number is whole and small enough, and as double text
 * otherwise. movementAmount chooses the money or the count form from the record's own fields.
 */
#include "core/format/format.h"

#include "core/network/reply_number.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fmt {

namespace {
constexpr std::array<const char *, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString clock12(const QTime &t)
{
    // Hours 0 and 12 both show as 12, so 0:05 gives 12:05 AM and 13:07 gives 1:07 PM.
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h)
        .arg(twoDigits(t.minute()), t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}
} // namespace

QString monthAbbrev(int month)
{
    if (month < 1 || month > 12)
        return {};
    // The range check above keeps the index within 0..11.
    return QString::fromLatin1(kMonths[std::size_t(month - 1)]);
}

std::optional<QDateTime> parseIso(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // An offset in the text is carried by the parsed value, and toLocalTime below moves it into
    // local time.
    const QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

std::optional<QDateTime> parseIso(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return parseIso(value.toString());
}

QString monthDayYear(const QDateTime &local)
{
    const QDate d = local.date();
    return QStringLiteral("%1 %2, %3").arg(monthAbbrev(d.month())).arg(d.day()).arg(d.year());
}

QString monthDayYearTime24(const QDateTime &local)
{
    const QTime t = local.time();
    return monthDayYear(local) + QStringLiteral(" \u00B7 ") + twoDigits(t.hour()) + QLatin1Char(':')
           + twoDigits(t.minute());
}

QString monthDayYearTime12(const QDateTime &local)
{
    return monthDayYear(local) + QStringLiteral(" \u00B7 ") + clock12(local.time());
}

QString monthDayTime12(const QDateTime &local)
{
    const QDate d = local.date();
    return QStringLiteral("%1 %2, %3").arg(monthAbbrev(d.month())).arg(d.day()).arg(clock12(local.time()));
}

QString monthDay(const QDateTime &local)
{
    const QDate d = local.date();
    return QStringLiteral("%1 %2").arg(monthAbbrev(d.month())).arg(d.day());
}

QString monthSlashDay(const QDateTime &local)
{
    const QDate d = local.date();
    return QStringLiteral("%1/%2").arg(d.month()).arg(d.day());
}

QString time12(const QDateTime &local)
{
    return clock12(local.time());
}

QString minutesSeconds(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    // Minutes are not capped at two digits: 125 gives 02:05 and 6000 gives 100:00.
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString thousands(qint64 value)
{
    // Work on the magnitude as unsigned so the smallest qint64 does not overflow.
    const bool negative = value < 0;
    // The negation is done on unsigned values, where it wraps, so the smallest qint64 still yields
    // its true magnitude.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose remaining count is a multiple of three: in
        // "1234567" that is before index 1 and index 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString dollars(qint64 minor)
{
    // Integer arithmetic: no binary rounding on the way to two decimals.
    const bool negative = minor < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(minor) : quint64(minor);
    // The sign follows the dollar sign: -1234 gives "$-12.34".
    return QStringLiteral("$%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(twoDigits(int(magnitude % 100)));
}

qint64 wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    // NaN and infinity give 0 here, before any conversion to an integer.
    if (!std::isfinite(d))
        return 0;
    return replynum::saturated(d);
}

} // namespace fmt

namespace fmt {

QString dollarsOf(const QJsonValue &minor)
{
    if (!minor.isDouble())
        return dollars(0);
    const double d = minor.toDouble();
    // Below 9.0e15 every whole double is exact and fits qint64. A fraction or a larger value is
    // divided as a double and rounded to two places.
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
        return dollars(qint64(d));
    return QLatin1Char('$') + QString::number(d / 100.0, 'f', 2);
}

QString plainCount(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        // Up to 15 significant digits, so a fraction such as 2.5 keeps its digits.
        return QString::number(d, 'g', 15);
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, undefined, arrays and objects all show as "0".
    default:
        return QStringLiteral("0");
    }
}

} // namespace fmt

namespace fmt {
QString movementAmount(const QJsonObject &r)
{
    // Only the exact string "credit" counts as a credit. A missing or different direction shows
    // "-".
    const bool credit = r.value(QStringLiteral("direction")) == QJsonValue(QStringLiteral("credit"));
    const QString sign = credit ? QStringLiteral("+") : QStringLiteral("-");
    const QJsonValue amount = r.value(QStringLiteral("amount"));
    // Only cash gets the space and dollar form ("+ $12.50"). Other kinds give "-3", and a
    // non-numeric amount gives "-0".
    if (r.value(QStringLiteral("sub")) == QJsonValue(QStringLiteral("cash")))
        return sign + QLatin1Char(' ') + dollarsOf(amount);
    return sign + (amount.isDouble() ? plainCount(amount) : QStringLiteral("0"));
}
} // namespace fmt
