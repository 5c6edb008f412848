// The user, country, caller ID, signed-in sessions, devices and the calendar connection.
#include "core/network/session_notifier.h"

#include "core/log.h"
#include "core/network/api_client.h"
#include "core/network/get_reads.h"
#include "core/network/reply_number.h"

QCoro::Task<> SessionNotifier::deleteAccount()
{
    auto request = _apiClient()->del(QStringLiteral("/me"));
    co_await std::move(request);
    // Reached only when the delete request succeeded: a failed request throws out of the coroutine
    // first, so the local token and user are not handed to _setSession.
    _setSession(std::nullopt, std::nullopt);
}

QCoro::Task<> SessionNotifier::updateProfile(QString name)
{
    const JsonBody body{{QStringLiteral("name"), name}};
    auto request = _apiClient()->put(QStringLiteral("/me/profile"), body);
    const QJsonValue result = co_await std::move(request);
    // requiredUser throws ShapeError when the reply lacks a `user` object, and in that case the
    // in-memory user is left as it was.
    _setMemoryUser(requiredUser(result));
}

QCoro::Task<> SessionNotifier::changePassword(QString currentPassword, QString newPassword)
{
    // The confirmation field is filled from newPassword itself, so callers pass the new password
    // only once.
    const JsonBody body{{QStringLiteral("current_password"), currentPassword},
                        {QStringLiteral("new_password"), newPassword},
                        {QStringLiteral("new_password_confirmation"), newPassword}};
    auto request = _apiClient()->post(QStringLiteral("/me/password"), body);
    co_await std::move(request);
}

QCoro::Task<> SessionNotifier::reportCountry(QString countryCode)
{
    // Every failure, of any exception type, is logged and swallowed, so the returned task always
    // completes normally.
    try {
        const JsonBody body{{QStringLiteral("country"), countryCode}};
        auto request = _apiClient()->post(QStringLiteral("/me/country"), body);
        co_await std::move(request);
    } catch (...) {
        logFailure(lcNetwork(), "report country");
        // Only a hint for the service; callers start it without waiting.
    }
}

QCoro::Task<QString> SessionNotifier::callerIdSend(QString method)
{
    const JsonBody body{{QStringLiteral("method"), method}};
    auto request = _apiClient()->post(QStringLiteral("/me/caller-id/send"), body);
    const QJsonValue result = co_await std::move(request);
    // An absent or null `message` gives this fallback text; an empty `message` comes back empty.
    co_return messageOr(result, QStringLiteral("A verification code has been sent."));
}

QCoro::Task<> SessionNotifier::callerIdVerify(QString code)
{
    // Shares the submit-code path with phoneVerify: the current token stays, and the user is
    // replaced only if the reply carries one.
    auto job = submitCodeKeepingUser(QStringLiteral("/me/caller-id/verify"), std::move(code));
    co_await std::move(job);
}

QCoro::Task<> SessionNotifier::callerIdRemove()
{
    auto request = _apiClient()->del(QStringLiteral("/me/caller-id"));
    const QJsonValue result = co_await std::move(request);
    // The current token is kept; the stored user changes only when the reply's top level holds a
    // `user` object, otherwise nothing local changes.
    if (const auto user = optionalUser(result))
        _setSession(state().token(), *user);
}

QCoro::Task<QJsonArray> SessionNotifier::sessions()
{
    auto request = _apiClient()->get(QStringLiteral("/sessions"));
    const QJsonValue result = co_await std::move(request);
    co_return reply::listUnderData(result);
}

QCoro::Task<> SessionNotifier::revokeOtherSessions()
{
    auto request = _apiClient()->post(QStringLiteral("/sessions/revoke-others"));
    co_await std::move(request);
}

QCoro::Task<QJsonArray> SessionNotifier::devices()
{
    auto request = _apiClient()->get(QStringLiteral("/devices"));
    const QJsonValue result = co_await std::move(request);
    co_return reply::listUnderData(result);
}

QCoro::Task<> SessionNotifier::deleteDevice(QJsonValue deviceId)
{
    // The id stays a JSON value until pathId turns it into the segment appended after /devices/.
    const QString path = QStringLiteral("/devices/") + pathId(deviceId);
    auto request = _apiClient()->del(path);
    co_await std::move(request);
}

QCoro::Task<QJsonObject> SessionNotifier::calendarStatus()
{
    auto request = _apiClient()->get(QStringLiteral("/calendar/status"));
    const QJsonValue result = co_await std::move(request);
    co_return reply::recordUnderData(result);
}

QCoro::Task<std::optional<QString>> SessionNotifier::calendarConnectUrl()
{
    auto request = _apiClient()->get(QStringLiteral("/calendar/connect"));
    const QJsonValue result = co_await std::move(request);
    // wholeBody gives the reply as an object; a missing or non-text `url` yields nullopt rather
    // than an empty text, so callers can tell no link from a link.
    const QJsonValue url = reply::wholeBody(result).value(QStringLiteral("url"));
    if (url.isString())
        co_return url.toString();
    co_return std::nullopt;
}

QCoro::Task<> SessionNotifier::calendarDisconnect()
{
    auto request = _apiClient()->del(QStringLiteral("/calendar/disconnect"));
    co_await std::move(request);
}

QCoro::Task<qint64> SessionNotifier::calendarSync()
{
    auto request = _apiClient()->post(QStringLiteral("/calendar/sync"));
    const QJsonValue result = co_await std::move(request);
    // The count comes from the `created` member of the reply object, converted by
    // replynum::wholeOr.
    co_return replynum::wholeOr(reply::wholeBody(result).value(QStringLiteral("created")));
}

QCoro::Task<QJsonObject> SessionNotifier::dashboardStats()
{
    // Not a coroutine itself: the task that reads::record builds is returned to the caller
    // unchanged.
    return reads::record(_apiClient(), QStringLiteral("/me/stats"));
}
