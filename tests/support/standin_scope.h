#pragma once

#include "standin_service.h"

#include "support/test_scope.h"

#include <QUrl>
#include <memory>

// The stand-in with the demo account, printing nothing.
inline standin::Options standinOptions()
{
    standin::Options options;
    options.demoPassword = QStringLiteral("e2e-demo-pass");
    options.console = [](const QString &) {};
    return options;
}

// Points the test's scope at a running stand-in, as a returning user (sign-in, not onboarding).
inline void useStandin(TestScope &t, const standin::Service &service)
{
    ProviderScope::Options o;
    o.apiRoot = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.port()));
    o.connectTimeoutMs = 3000;
    o.receiveTimeoutMs = 3000;
    t.scope = std::make_unique<ProviderScope>(o);
    Store::onboardingSeen = true;
}
