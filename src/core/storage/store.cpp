#include "core/storage/store.h"

#include "core/log.h"
#include "core/storage/secure_store.h"

#include <QFuture>
#include <QJsonDocument>
#include <QPromise>
#include <QCoroFuture>
#include <memory>

namespace {
SecureStore *s_backend = nullptr;
// Completes when the last queued write has ended. Writes run one after another, so the
// stored values always match the last session set: a sign-out's delete is never overtaken.
QFuture<void> s_tail;
bool s_hasTail = false;

// The session's write job. Its values are parameters, copied into its frame: captures of a
// coroutine lambda live only as long as the lambda object.
QCoro::Task<> writeSession(SecureStore *store, std::optional<QString> token, QString userText)
{
    if (!token) {
        co_await store->remove(Store::kToken);
        co_await store->remove(Store::kUser);
        co_return;
    }
    co_await store->write(Store::kToken, *token);
    co_await store->write(Store::kUser, userText);
    Store::onboardingSeen = true;
    co_await store->write(Store::kOnboardingSeen, QStringLiteral("1"));
}
} // namespace

void Store::setBackend(SecureStore *backend)
{
    s_backend = backend;
}

SecureStore *Store::backend()
{
    return s_backend;
}

void Store::reset()
{
    token.reset();
    user.reset();
    onboardingSeen = false;
    wantsAddons = false;
    s_tail = {};
    s_hasTail = false;
}

QCoro::Task<> Store::serialized(Job job)
{
    QFuture<void> previous = s_tail;
    const bool waitPrevious = s_hasTail && !previous.isFinished();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    s_tail = promise->future();
    s_hasTail = true;
    if (waitPrevious)
        co_await previous;
    try {
        if (s_backend)
            co_await job(s_backend);
    } catch (...) {
        logFailure(lcStorage(), "write");
        // Writes never report failure: the next start just sees older values.
    }
    promise->finish();
}

QCoro::Task<> Store::settled()
{
    if (s_hasTail && !s_tail.isFinished())
        co_await QFuture<void>(s_tail);
}

QCoro::Task<> Store::boot()
{
    try {
        if (!s_backend)
            throw std::runtime_error("no secure store");
        SecureStore &store = *s_backend;
        token = co_await store.read(kToken);
        const auto userText = co_await store.read(kUser);
        if (userText && !userText->isEmpty()) {
            QJsonParseError err{};
            const QJsonDocument doc = QJsonDocument::fromJson(userText->toUtf8(), &err);
            if (err.error != QJsonParseError::NoError || !doc.isObject())
                throw std::runtime_error("stored user is not a JSON object");
            user = doc.object();
        }
        onboardingSeen = (co_await store.read(kOnboardingSeen)) == QStringLiteral("1");
        if (token && !token->isEmpty())
            onboardingSeen = true;
        wantsAddons = (co_await store.read(kWantsAddons)) == QStringLiteral("1");
    } catch (const SecureStoreError &) {
        // The keychain could not be read (locked, refused or silent), which is not the same as
        // nothing stored: this device may well have a session, so offer sign-in, not onboarding.
        token.reset();
        user.reset();
        onboardingSeen = true;
    } catch (...) {
        logFailure(lcStorage(), "boot");
        token.reset();
        user.reset();
    }
}

SessionState Store::bootSession()
{
    return SessionState(token, user);
}

QCoro::Task<> Store::saveSession(SessionState session)
{
    // Plain values only: the job runs later, after earlier writes.
    std::optional<QString> token = session.token();
    QString userText = QString::fromUtf8(
        QJsonDocument(session.user().value_or(QJsonObject{})).toJson(QJsonDocument::Compact));
    return serialized([token = std::move(token), userText = std::move(userText)](SecureStore *store) {
        return writeSession(store, token, userText);
    });
}

QCoro::Task<> Store::markOnboardingSeen()
{
    onboardingSeen = true;
    return serialized([](SecureStore *store) { return store->write(kOnboardingSeen, QStringLiteral("1")); });
}

QCoro::Task<> Store::setWantsAddons(bool value)
{
    wantsAddons = value;
    return serialized([value](SecureStore *store) {
        return store->write(kWantsAddons, value ? QStringLiteral("1") : QStringLiteral("0"));
    });
}
