// Sign-in, verification, sign-out and two-factor operations, plus the small reply readers the
// other operation files share.
#include "core/network/session_notifier.h"

#include "core/log.h"
#include "core/network/api_client.h"
#include "core/network/wire_time.h"

#include <QJsonDocument>
#include <QLocale>
#include <cmath>

// ---- shared readers ----

QString SessionNotifier::jsonText(const QJsonValue &value)
{
    // Turns any JSON value into display text: strings as they are, numbers without an exponent,
    // booleans as true or false, objects and arrays as compact JSON, and null or undefined as an
    // empty string.
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // A phone number sent as a number must not come out as 2.34801e+12.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            return QString::number(static_cast<qint64>(d));
        // Fractions and values too large for the integer path use fixed notation with the fewest
        // digits that read back the same, so 2.5 gives "2.5" rather than "2.500000".
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QString SessionNotifier::messageOr(const QJsonValue &body, const QString &fallback)
{
    // A body that is not an object, or an object without `message`, falls through to the fallback;
    // a `message` of 42 comes back as "42".
    const QJsonValue message = body.isObject() ? body.toObject().value(QStringLiteral("message"))
                                               : QJsonValue(QJsonValue::Undefined);
    if (message.isUndefined() || message.isNull())
        return fallback;
    return jsonText(message); // an empty message stays empty
}

QJsonObject SessionNotifier::requiredUser(const QJsonValue &body)
{
    // Unlike optionalUser, this reads from the object reply::wholeBody gives and treats a missing
    // `user` as a reply of the wrong shape rather than an optional part.
    const QJsonValue user = reply::wholeBody(body).value(QStringLiteral("user"));
    if (!user.isObject())
        throw ShapeError(QStringLiteral("The reply has no `user` object."));
    return user.toObject();
}

std::optional<QJsonObject> SessionNotifier::optionalUser(const QJsonValue &body)
{
    // Only the top level of an object body is checked; a `user` that is null, text or missing
    // gives nullopt.
    const QJsonValue user = body.isObject() ? body.toObject().value(QStringLiteral("user"))
                                            : QJsonValue(QJsonValue::Undefined);
    if (user.isObject())
        return user.toObject();
    return std::nullopt;
}

QCoro::Task<bool> SessionNotifier::refreshQuietly()
{
    try {
        // Errors from refresh are logged and turned into false, so the two-factor calls still
        // finish when it fails.
        co_await refresh();
    } catch (...) {
        logFailure(lcNetwork(), "refresh quietly");
        // The server already applied any change; the balances catch up on the next refresh.
        co_return false;
    }
    co_return true;
}

namespace {
// A sign-in reply: `token` a text and `user` an object, both required.
std::pair<QString, QJsonObject> authReply(const QJsonObject &body)
{
    // The token is checked before the user, so a reply missing both reports the token problem.
    const QJsonValue token = body.value(QStringLiteral("token"));
    if (!token.isString())
        throw ShapeError(QStringLiteral("The reply has no `token` text."));
    const QJsonValue user = body.value(QStringLiteral("user"));
    if (!user.isObject())
        throw ShapeError(QStringLiteral("The reply has no `user` object."));
    return {token.toString(), user.toObject()};
}
} // namespace

// ---- sign-in and verification ----

QCoro::Task<> SessionNotifier::login(QString email, QString password)
{
    const JsonBody body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    auto request = _apiClient()->post(QStringLiteral("/auth/login"), body);
    const QJsonValue result = co_await std::move(request);
    // authReply throws ShapeError on a missing token or user, and then no session is stored.
    const auto [token, user] = authReply(reply::wholeBody(result));
    _setSession(token, user);
}

QCoro::Task<QString> SessionNotifier::otpRequest(QString identifier)
{
    // Both identifier and code are trimmed, so surrounding spaces are never sent.
    const JsonBody body{{QStringLiteral("identifier"), identifier.trimmed()}};
    auto request = _apiClient()->post(QStringLiteral("/auth/otp/request"), body);
    const QJsonValue result = co_await std::move(request);
    co_return messageOr(result, QStringLiteral("A code has been sent."));
}

QCoro::Task<bool> SessionNotifier::otpLogin(QString identifier, QString code)
{
    const JsonBody body{{QStringLiteral("identifier"), identifier.trimmed()},
                        {QStringLiteral("code"), code.trimmed()}};
    auto request = _apiClient()->post(QStringLiteral("/auth/otp/login"), body);
    const QJsonValue result = co_await std::move(request);
    const QJsonObject object = reply::wholeBody(result);
    const QJsonValue token = object.value(QStringLiteral("token"));
    // A reply without a token, or with a null one, returns false and leaves the session alone; a
    // token of another type is not caught here and makes authReply throw.
    if (token.isUndefined() || token.isNull())
        co_return false;
    const auto [text, user] = authReply(object);
    _setSession(text, user);
    co_return true;
}

QCoro::Task<QJsonObject> SessionNotifier::registerAccount(QString name, QString email, QString password,
                                                          QString phone)
{
    JsonBody body{{QStringLiteral("name"), name},
                  {QStringLiteral("email"), email},
                  {QStringLiteral("password"), password}};
    // An empty phone leaves the key out entirely rather than sending an empty text.
    if (!phone.isEmpty())
        body.add(QStringLiteral("phone"), phone);
    auto request = _apiClient()->post(QStringLiteral("/auth/register"), body);
    const QJsonValue result = co_await std::move(request);
    // The whole reply object goes back to the caller; no session is stored here, even when the
    // reply holds a token.
    co_return reply::wholeBody(result);
}

QCoro::Task<QJsonObject> SessionNotifier::verifyEmail(QString email, QString code)
{
    const JsonBody body{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
    auto request = _apiClient()->post(QStringLiteral("/auth/verify-email"), body);
    const QJsonValue result = co_await std::move(request);
    const QJsonObject object = reply::wholeBody(result);
    const QJsonValue token = object.value(QStringLiteral("token"));
    // Signing in here is optional: the session is stored only when a non-null token arrives, and
    // the full reply is returned either way.
    if (!token.isUndefined() && !token.isNull()) {
        const auto [text, user] = authReply(object);
        _setSession(text, user);
    }
    co_return object;
}

QCoro::Task<QString> SessionNotifier::resendCode(QString email)
{
    const JsonBody body{{QStringLiteral("email"), email}};
    auto request = _apiClient()->post(QStringLiteral("/auth/resend-code"), body);
    const QJsonValue result = co_await std::move(request);
    co_return messageOr(result, QStringLiteral("A new code has been sent."));
}

QCoro::Task<QString> SessionNotifier::forgotPassword(QString email)
{
    const JsonBody body{{QStringLiteral("email"), email}};
    auto request = _apiClient()->post(QStringLiteral("/auth/forgot-password"), body);
    const QJsonValue result = co_await std::move(request);
    co_return messageOr(result, QStringLiteral("If an account exists, a reset code has been sent."));
}

QCoro::Task<QString> SessionNotifier::resetPassword(QString email, QString code, QString password)
{
    // The confirmation repeats password, as in changePassword, so callers give it once.
    const JsonBody body{{QStringLiteral("email"), email},
                        {QStringLiteral("code"), code},
                        {QStringLiteral("password"), password},
                        {QStringLiteral("password_confirmation"), password}};
    auto request = _apiClient()->post(QStringLiteral("/auth/reset-password"), body);
    const QJsonValue result = co_await std::move(request);
    co_return messageOr(result, QStringLiteral("Your password has been reset."));
}

QCoro::Task<QString> SessionNotifier::phoneSend(QString method, QString phone)
{
    JsonBody body;
    // Without a phone, only `method` is sent.
    if (!phone.isEmpty())
        body.add(QStringLiteral("phone"), phone);
    body.add(QStringLiteral("method"), method);
    auto request = _apiClient()->post(QStringLiteral("/auth/phone/send"), body);
    const QJsonValue result = co_await std::move(request);
    co_return messageOr(result, QStringLiteral("A verification code has been sent to your phone."));
}

QCoro::Task<> SessionNotifier::submitCodeKeepingUser(QString path, QString code)
{
    // Shared by phoneVerify and callerIdVerify: the code is posted to the given path and the
    // current token is kept.
    const JsonBody body{{QStringLiteral("code"), code}};
    auto request = _apiClient()->post(path, body);
    const QJsonValue result = co_await std::move(request);
    // A reply without a top-level `user` object leaves the stored session unchanged.
    if (const auto user = optionalUser(result))
        _setSession(state().token(), *user);
}

QCoro::Task<> SessionNotifier::phoneVerify(QString code)
{
    auto job = submitCodeKeepingUser(QStringLiteral("/auth/phone/verify"), std::move(code));
    co_await std::move(job);
}

QCoro::Task<> SessionNotifier::logout()
{
    try {
        // The request is sent while the session is still set; any failure is logged and ignored.
        auto request = _apiClient()->post(QStringLiteral("/auth/logout"));
        co_await std::move(request);
    } catch (...) {
        logFailure(lcNetwork(), "logout");
        // Signing out locally does not depend on the server hearing about it.
    }
    _setSession(std::nullopt, std::nullopt);
}

// ---- two-factor sign-in ----

QCoro::Task<QJsonObject> SessionNotifier::enable2fa()
{
    auto request = _apiClient()->post(QStringLiteral("/auth/2fa/enable"));
    const QJsonValue result = co_await std::move(request);
    // The server's reply object is returned whole for the caller to read.
    co_return reply::wholeBody(result);
}

QCoro::Task<> SessionNotifier::confirm2fa(QString code)
{
    const JsonBody body{{QStringLiteral("code"), code}};
    auto request = _apiClient()->post(QStringLiteral("/auth/2fa/confirm"), body);
    co_await std::move(request);
    // Runs only after the confirm request succeeded; a failed refresh does not make confirm2fa
    // fail, and its true or false result is dropped.
    co_await refreshQuietly();
}

QCoro::Task<> SessionNotifier::disable2fa(QString password)
{
    const JsonBody body{{QStringLiteral("password"), password}};
    auto request = _apiClient()->post(QStringLiteral("/auth/2fa/disable"), body);
    co_await std::move(request);
    // As in confirm2fa, the refresh outcome is ignored once the disable request has succeeded.
    co_await refreshQuietly();
}
