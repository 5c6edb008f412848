#pragma once

// The real root window over a fresh scope, for the sign-in screens: a test navigates through the
// router, waits until the page has settled in the page stack and then drives it by keyboard and mouse.
#include "core/countries/detect_country.h"
#include "core/router/router.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

struct AuthWindow
{
    TestScope t;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    WindowDriver ui;

    // `initial` is the first location; onboarding counts as seen unless told otherwise.
    explicit AuthWindow(const QString &initial = QStringLiteral("/login"), bool onboardingSeen = true)
        : t(2000, 2000, initial)
    {
        Store::onboardingSeen = onboardingSeen;
        // The country guess asks the double, which knows none.
        DetectCountryOptions geo;
        geo.roots = {QUrl(t.service.root().toString() + QStringLiteral("/geo"))};
        geo.timeoutMs = 1000;
        DetectCountryOptions::setDefaults(geo);
        t.service.on("GET", "/geo", ServiceDouble::Reply::raw("{}", "application/json", 404));
    }

    bool open()
    {
        root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        ui.window = qobject_cast<QQuickWindow *>(root.get());
        if (!ui.window)
            return false;
        ui.window->resize(1280, 1000);
        ui.window->requestActivate();
        return QTest::qWaitForWindowActive(ui.window);
    }

    QQuickWindow *window() const { return ui.window; }
    Router *router() const { return t.scope->router(); }

    // Navigates as the frame does (replacing the location) and waits for the page to settle.
    bool goTo(const QString &location, const QString &screen)
    {
        router()->go(location);
        return ui.settledOn(screen);
    }

    // The name of what has the keyboard focus: the objectName of the focus item or of the
    // nearest named item around it (a kit button's inner control has none of its own).
    QString focusName() const
    {
        for (QQuickItem *it = window()->activeFocusItem(); it; it = it->parentItem())
            if (!it->objectName().isEmpty())
                return it->objectName();
        return {};
    }

    // The page's controller of type T.
    template <typename T>
    T *controller() const
    {
        QQuickItem *p = ui.page();
        return p ? p->findChild<T *>() : nullptr;
    }

    void key(Qt::Key k) const { QTest::keyClick(window(), k); }

    static ServiceDouble::Reply json(int status, const char *text, int delayMs = 0)
    {
        ServiceDouble::Reply r = ServiceDouble::Reply::raw(QByteArray(text).replace('\'', '"'), "application/json", status);
        return r.after(delayMs);
    }
};
