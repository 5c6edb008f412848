#pragma once

#include "core/router/router.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// The real root window, opened on the dashboard and then routed to the page under test.
struct RoutedWindow
{
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    WindowDriver ui;
    bool open(TestScope &t, const QString &location, const QString &objectName)
    {
        root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        if (!root)
            return false;
        ui.window = qobject_cast<QQuickWindow *>(root.get());
        ui.window->requestActivate();
        if (!QTest::qWaitForWindowActive(ui.window) || !ui.settledOn(QStringLiteral("dashboardScreen")))
            return false;
        t.scope->router()->go(location);
        return ui.settledOn(objectName);
    }
    // The accessible names of the Tab stops, from the focused item round to it again.
    QStringList tabNames()
    {
        QStringList names;
        QQuickItem *first = ui.window->activeFocusItem();
        for (int i = 0; i < 40 && first; ++i) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(ui.window->activeFocusItem());
            names << (iface ? iface->text(QAccessible::Name) : QString());
            QTest::keyClick(ui.window, Qt::Key_Tab);
            if (ui.window->activeFocusItem() == first)
                break;
        }
        return names;
    }
};
