/*
 * Turns the account page's raw session data and field texts into what the view shows or sends:
 * profile names, limit amounts in minor units and back, caller-ID card texts, and rows for the
 * session and device lists. The functions keep no state between calls besides one shared compiled
 * pattern, so the screen can call them on every property read. Missing and null JSON values are
 * treated alike through absent and read as the fallback text.
 */
#include "ui/account/settings_rules.h"

#include "core/format/format.h"
#include "core/network/session_notifier.h"
#include "widgets/kit/kit_logic.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace settings {

namespace {
// A missing key and an explicit null count the same, so a record with a null name falls back
// exactly like one without the key.
bool absent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

QString twoDigits(int n)
{
    // Pads to two digits with a leading zero: 7 gives "07", 12 stays "12"; used for hours and
    // minutes in session rows.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

QString displayName(const std::optional<QJsonObject> &user)
{
    // No user record at all and a record whose name is absent both reach the "You" fallback.
    const QJsonValue name = user ? user->value(QStringLiteral("name")) : QJsonValue();
    return absent(name) ? QStringLiteral("You") : SessionNotifier::jsonText(name);
}

QString initials(const QString &name)
{
    return kit::initials(name);
}

// The pattern decides what counts as a number, std::from_chars turns it into a double, and the
// value is scaled by 100 and rounded. For example " 10.50 " trims to "10.50", parses to 10.5 and
// gives Amount 1050; "-3" gives -300; "" or "   " gives Blank.
MinorAmount _toMinor(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {MinorAmount::Blank};
    // Optional sign, digits, optional fraction, optional exponent; nothing else ("10,50", "inf").
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QRegularExpressionMatch m = decimal.match(t);
    if (!m.hasMatch())
        return {MinorAmount::NotANumber};
    QByteArray latin = t.toLatin1();
    // std::from_chars does not accept a leading plus sign, which the pattern allows, so it is
    // stripped before parsing.
    if (latin.startsWith('+'))
        latin.remove(0, 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond double range: huge is infinite, tiny is zero. Tell them apart by the magnitude.
        const QString digits = m.captured(2);
        const qsizetype point = digits.indexOf(QLatin1Char('.'));
        const QString whole = (point < 0 ? digits : digits.left(point));
        qsizetype lead = 0;
        while (lead < whole.size() && whole.at(lead) == QLatin1Char('0'))
            ++lead;
        const qint64 exponent = m.captured(3).isEmpty() ? 0 : m.captured(3).mid(1).toLongLong();
        if (whole.size() - lead + exponent > 0)
            return {MinorAmount::TooLarge};
        value = 0;
    } else if (ec != std::errc() || end != latin.constData() + latin.size()) {
        // Any other parse error, or input left over after the parsed number, is refused as not a
        // number.
        return {MinorAmount::NotANumber};
    }
    // Halves away from zero, in double precision: 1.005 gives 100 (100.49999…).
    const double minor = std::round(value * 100.0);
    // An integer that JSON carries exactly.
    if (!std::isfinite(minor) || std::fabs(minor) > 9007199254740992.0)
        return {MinorAmount::TooLarge};
    // Past the check the rounded value is at most 2^53 in magnitude, so the cast to qint64 keeps
    // it exactly.
    return {MinorAmount::Amount, static_cast<qint64>(minor)};
}

// Integral values below 2^53 are split with integer arithmetic so the text cannot pick up
// rounding: -5 gives magnitude 5, 5/100 = 0 and 5%100 = 5, so "-0.05". Strings, absent and null
// give an empty field; fractional or very large values go through double formatting to two
// decimals.
QString limitText(const QJsonValue &minor)
{
    if (!minor.isDouble())
        return {};
    const double v = minor.toDouble();
    if (!std::isfinite(v))
        return {};
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) {
        const qint64 n = static_cast<qint64>(v);
        // The sign is written separately so division and remainder work on a non-negative value;
        // -150 would otherwise split into -1 and -50.
        const qint64 magnitude = n < 0 ? -n : n;
        return QStringLiteral("%1%2.%3")
            .arg(n < 0 ? QStringLiteral("-") : QString())
            .arg(magnitude / 100)
            .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    }
    return QString::number(v / 100.0, 'f', 2);
}

CallerIdView callerIdView(bool ownCallerId, const std::optional<QString> &callerId,
                          const std::optional<QString> &phone)
{
    // Without an own caller ID the card is Shared whatever callerId holds; with one, an empty
    // callerId string still counts as unverified.
    if (!ownCallerId)
        return {Shared,
                QStringLiteral("Your calls show our shared number (") + QString::fromUtf16(kSharedCallerId)
                    + QStringLiteral("). Upgrade to a paid plan to use your own number as caller ID.")};
    if (callerId && !callerId->isEmpty())
        return {Verified, QStringLiteral("Calls show your verified number: ") + *callerId};
    // Names the phone when the session knows it, otherwise the words "your number".
    return {Unverified,
            QStringLiteral("Verify ") + phone.value_or(QStringLiteral("your number"))
                + QStringLiteral(" to use it as your caller ID on outbound calls. (Included in your plan.)")};
}

QString callerIdSendLabel(const QString &method)
{
    // Only "call" gets the call wording; every other method text, "sms" included, gets the texted
    // wording, here and in callerIdPrompt.
    return method == QLatin1String("call") ? QStringLiteral("Call me with the code") : QStringLiteral("Send code");
}

QString callerIdPrompt(const QString &method)
{
    return method == QLatin1String("call") ? QStringLiteral("Enter the code from the call.")
                                           : QStringLiteral("Enter the code we texted you.");
}

QVariantMap sessionRow(const QJsonObject &r)
{
    const QJsonValue name = r.value(QStringLiteral("name"));
    const auto when = fmt::parseIso(r.value(QStringLiteral("last_used_at")));
    // When parseIso yields nothing the subtitle stays "never used".
    QString subtitle = QStringLiteral("never used");
    if (when) {
        const QDate d = when->date();
        const QTime t = when->time();
        // Month and day are unpadded, hour and minute padded: March 7 at 9:05 gives "last used 3/7
        // 09:05".
        subtitle = QStringLiteral("last used %1/%2 %3:%4").arg(d.month()).arg(d.day()).arg(twoDigits(t.hour()), twoDigits(t.minute()));
    }
    // The current flag is set only when the record's current is the boolean true; a string "true"
    // or the number 1 leaves it false.
    return {{QStringLiteral("title"), absent(name) ? QStringLiteral("Session") : SessionNotifier::jsonText(name)},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("current"), r.value(QStringLiteral("current")) == QJsonValue(true)}};
}

QVariantMap deviceRow(const QJsonObject &r)
{
    const QJsonValue raw = r.value(QStringLiteral("platform"));
    const QString platform = absent(raw) ? QStringLiteral("device") : SessionNotifier::jsonText(raw);
    QString icon = QStringLiteral("devices_other");
    // Platform names match case-sensitively, so "Android" gets the generic icon.
    if (platform == QLatin1String("android"))
        icon = QStringLiteral("android");
    else if (platform == QLatin1String("ios"))
        icon = QStringLiteral("phone_iphone");
    else if (platform == QLatin1String("web"))
        icon = QStringLiteral("language");
    // Only the first letter is raised: "android" gives "Android", an absent platform gives
    // "Device"; an empty text stays empty.
    const QString title = platform.isEmpty() ? platform : platform.left(1).toUpper() + platform.mid(1);
    const auto when = fmt::parseIso(r.value(QStringLiteral("last_seen_at")));
    const QString subtitle = when ? QStringLiteral("last seen %1/%2").arg(when->date().month()).arg(when->date().day())
                                  : QStringLiteral("registered");
    // The id passes through as its JSON variant, so revokeDevice later gets back the same type the
    // record held.
    return {{QStringLiteral("id"), r.value(QStringLiteral("id")).toVariant()},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("icon"), icon}};
}

bool calendarConnected(const std::optional<QJsonObject> &status)
{
    return status && status->value(QStringLiteral("connected")) == QJsonValue(true);
}

QString syncMessage(qint64 created)
{
    // The count is inserted as is; "(s)" covers one and many alike, so 3 gives "Synced — created 3
    // reminder(s).".
    return QStringLiteral("Synced \u2014 created %1 reminder(s).").arg(created);
}

} // namespace settings
