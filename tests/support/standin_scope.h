#pragma once

#include "standin_service.h"

#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSize>
#include <QTest>
#include <QUrl>
#include <memory>

// The demo account's password is a setting of the stand-in; the tests use this one.
inline QString standinDemoPassword() { return QStringLiteral("e2e-demo-pass"); }

// The stand-in with the demo account, printing nothing.
inline standin::Options standinOptions()
{
    standin::Options options;
    options.demoPassword = standinDemoPassword();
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

// The real root window of a test that runs against the stand-in, with every QML warning caught.
struct StandinWindow
{
    WarningCatcher catcher;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    WindowDriver ui;

    bool open(QSize size)
    {
        root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        ui.window = qobject_cast<QQuickWindow *>(root.get());
        if (!ui.window)
            return false;
        ui.window->resize(size);
        ui.window->requestActivate();
        return QTest::qWaitForWindowActive(ui.window);
    }

    // Signs in on the login screen with the demo account, as a returning user does.
    bool signIn()
    {
        return ui.settledOn(QStringLiteral("loginScreen"))
               && ui.type(QStringLiteral("loginEmail"), QString::fromLatin1(standin::Service::demoEmail))
               && ui.type(QStringLiteral("loginPassword"), standinDemoPassword())
               && ui.click(QStringLiteral("loginSubmit"))
               && ui.settledOn(QStringLiteral("dashboardScreen"), 10000);
    }

    QString warnings() const { return catcher.warnings().join(QLatin1Char('\n')); }
};
