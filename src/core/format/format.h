#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// The shared display formatters. Dates are shown in local time with a fixed English month
// table, whatever the system locale; money here is always "$" with two decimals.
namespace fmt {

// "Jan" .. "Dec" for 1..12; an empty text otherwise.
QString monthAbbrev(int month);

// An ISO-8601 text as a local time: a zone or offset is converted, a time without one is
// already local. Absent for an empty or unreadable text.
std::optional<QDateTime> parseIso(const QString &text);
// The same from a JSON value; only a text can parse.
std::optional<QDateTime> parseIso(const QJsonValue &value);

// Mar 5, 2026
QString monthDayYear(const QDateTime &local);
// Mar 5, 2026 · 09:07
QString monthDayYearTime24(const QDateTime &local);
// Mar 5, 2026 · 9:07 AM
QString monthDayYearTime12(const QDateTime &local);
// Mar 5, 9:07 AM
QString monthDayTime12(const QDateTime &local);
// Mar 5
QString monthDay(const QDateTime &local);
// 3/5 (month/day, no padding)
QString monthSlashDay(const QDateTime &local);
// 9:07 AM, 12:00 PM, 12:05 AM
QString time12(const QDateTime &local);

// A count of seconds as minutes and seconds, both at least two digits: 65 -> 01:05,
// 6000 -> 100:00; a negative count shows as 00:00.
QString minutesSeconds(qint64 seconds);

// Decimal digits with "," before every group of three from the right: 1000000 -> 1,000,000.
QString thousands(qint64 value);

// "$" and the amount in minor units divided by 100 with two decimals: 1234 -> $12.34.
QString dollars(qint64 minor);

// A JSON number as a whole number (a fraction is cut); 0 for anything else.
qint64 wholeNumber(const QJsonValue &value);

} // namespace fmt

namespace fmt {
// A balance in minor units as "$" with two decimals; a missing or non-numeric value is 0.
QString dollarsOf(const QJsonValue &minor);
// A count as the server sent it, in its plain text form; a missing value is 0.
QString plainCount(const QJsonValue &value);
} // namespace fmt

namespace fmt {
// A wallet movement's amount: "+" for a credit, else "-"; cash as " $" and two decimals
// (+ $12.50), any other balance as the plain count (-3).
QString movementAmount(const QJsonObject &record);
} // namespace fmt
