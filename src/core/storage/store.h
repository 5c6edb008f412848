#pragma once

#include "core/network/session_state.h"

#include <QJsonObject>
#include <QString>
#include <QCoroTask>
#include <functional>
#include <optional>

class SecureStore;

// The only state kept between runs: the session and two first-run flags, in the secure store.
// Static values only; never instantiated.
class Store
{
public:
    Store() = delete;

    static inline const QString kToken = QStringLiteral("ov_token");
    static inline const QString kUser = QStringLiteral("ov_user");
    static inline const QString kOnboardingSeen = QStringLiteral("ov_onboarding_seen");
    static inline const QString kWantsAddons = QStringLiteral("ov_wants_addons");

    static inline std::optional<QString> token;
    static inline std::optional<QJsonObject> user;
    static inline bool onboardingSeen = false;
    static inline bool wantsAddons = false;

    static void setBackend(SecureStore *backend);
    static SecureStore *backend();
    // Back to the start values (tests).
    static void reset();

    static QCoro::Task<> boot();
    static SessionState bootSession();
    static QCoro::Task<> saveSession(SessionState session);
    static QCoro::Task<> markOnboardingSeen();
    static QCoro::Task<> setWantsAddons(bool value);

    // Completes when every write started so far has ended.
    static QCoro::Task<> settled();

private:
    using Job = std::function<QCoro::Task<>(SecureStore *)>;
    static QCoro::Task<> serialized(Job job);
};
