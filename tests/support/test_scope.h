#pragma once

#include "core/network/session_access.h"
#include "core/countries/detect_country.h"
#include "core/feedback.h"
#include "core/network/api_client.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "service_double/service_double.h"
#include "support/sync_await.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <memory>

// A fresh world per test: a memory secure store, reset Store values, a service double and a
// provider scope pointed at it with short time-outs.
struct TestScope
{
    MemorySecureStore secure;
    ServiceDouble service;
    std::unique_ptr<ProviderScope> scope;
    std::unique_ptr<QSignalSpy> snackSpy;

    explicit TestScope(int connectTimeoutMs = 2000, int receiveTimeoutMs = 2000,
                       QString initialLocation = QStringLiteral("/dashboard"))
    {
        Store::reset();
        Store::setBackend(&secure);
        // No test may reach the internet: country guesses go to a closed local port.
        DetectCountryOptions geo;
        geo.roots = {QUrl(QStringLiteral("http://127.0.0.1:9/a/")), QUrl(QStringLiteral("http://127.0.0.1:9/b/"))};
        geo.timeoutMs = 1000;
        DetectCountryOptions::setDefaults(geo);
        ProviderScope::Options o;
        o.apiRoot = service.root();
        o.connectTimeoutMs = connectTimeoutMs;
        o.receiveTimeoutMs = receiveTimeoutMs;
        o.initialLocation = std::move(initialLocation);
        scope = std::make_unique<ProviderScope>(o);
        snackSpy = std::make_unique<QSignalSpy>(scope->feedback(), &Feedback::snackRequested);
    }
    ~TestScope()
    {
        snackSpy.reset();
        scope.reset();
        DetectCountryOptions::setDefaults(std::nullopt);
        Store::setBackend(nullptr);
        Store::reset();
    }

    // A second scope over the same store and double, as after a restart.
    struct Fresh
    {
        std::unique_ptr<ProviderScope> scope;
        explicit Fresh(TestScope &t)
        {
            ProviderScope::Options o;
            o.apiRoot = t.service.root();
            scope = std::make_unique<ProviderScope>(o);
        }
    };

    SessionNotifier *session() { return scope->session(); }

    // Every snack the scope's feedback was asked for, oldest first.
    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &args : std::as_const(*snackSpy))
            out << args.first().toString();
        return out;
    }
    ApiClient *api() { return scope->apiClient(); }

    // Signs in locally with a verified user carrying the given add-ons.
    void signIn(const QString &token = QStringLiteral("tok-1"), QJsonObject user = defaultUser())
    {
        SessionAccess::setSession(session(), token, user);
        syncAwait(Store::settled());
    }

    static QJsonObject defaultUser()
    {
        return QJsonObject{{QStringLiteral("name"), QStringLiteral("Ada Obi")},
                           {QStringLiteral("email"), QStringLiteral("ada@example.com")},
                           {QStringLiteral("phone"), QStringLiteral("+2348012345678")},
                           {QStringLiteral("phone_verified"), true},
                           {QStringLiteral("addons"), QJsonArray{QStringLiteral("sms"), QStringLiteral("email")}}};
    }
};
