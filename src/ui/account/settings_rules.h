#pragma once

#include <QJsonObject>
#include <QObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>
#include <optional>

// The rules of the account and security page, free of any view.
namespace settings {
Q_NAMESPACE

// Whose number the calls show: ours, the user's once verified, or theirs still to verify
// (CallerId.Shared, .Verified, .Unverified in a view).
enum CallerIdState { Shared, Unverified, Verified };
Q_ENUM_NS(CallerIdState)

// The service's shared outbound caller-ID number, shown to users without an own caller ID.
inline constexpr char16_t kSharedCallerId[] = u"+1 (555) 010-2040";

// The name shown on the profile card: the user's `name` as text, "You" when absent.
QString displayName(const std::optional<QJsonObject> &user);
// The avatar's initials (the kit's rule).
QString initials(const QString &name);

// A limit field's text as minor units. Blank is "no limit"; a text that is not a decimal number
// is refused rather than read as "no limit"; a number too large for an integer is refused too.
struct MinorAmount
{
    enum Kind { Blank, Amount, NotANumber, TooLarge };
    Kind kind = Blank;
    qint64 minor = 0;

    bool operator==(const MinorAmount &) const = default;
};
MinorAmount _toMinor(const QString &text);

// A limit from the user record as the field's start text: 1500 gives "15.00", absent or null "".
QString limitText(const QJsonValue &minor);

// Caller ID: its state, with the text the card shows for it.
struct CallerIdView
{
    CallerIdState state = Shared;
    QString text;
};
CallerIdView callerIdView(bool ownCallerId, const std::optional<QString> &callerId,
                          const std::optional<QString> &phone);
// The caller-ID send button and the code dialog's prompt, by delivery method.
QString callerIdSendLabel(const QString &method);
QString callerIdPrompt(const QString &method);

// One signed-in session as a row {title, subtitle, current}.
QVariantMap sessionRow(const QJsonObject &record);
// One device as a row {id, title, subtitle, icon}.
QVariantMap deviceRow(const QJsonObject &record);
// The calendar connection is on only when `connected` is exactly true.
bool calendarConnected(const std::optional<QJsonObject> &status);
QString syncMessage(qint64 created);

} // namespace settings
