#pragma once

#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

// The real root window of the app, navigated to one of the money screens.
namespace moneywin {

inline QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The accessible names of the Tab stops that lie inside the routed page's body (not its frame),
// in the order Tab visits them, starting from the item that has focus.
inline QStringList tabNames(QQuickWindow *window, QQuickItem *within, int steps = 40)
{
    QStringList names;
    QQuickItem *it = window->activeFocusItem();
    QList<QQuickItem *> seen;
    for (int i = 0; i < steps && it && !seen.contains(it); ++i) {
        seen << it;
        if (within->isAncestorOf(it) && it->isVisible())
            names << accessibleName(it);
        it = it->nextItemInFocusChain(true);
    }
    return names;
}

// Items named `name` under `root` in the visual tree (delegates of views and repeaters have no
// object parent, so findChild does not see them).
inline void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &out)
{
    if (!root)
        return;
    if (name.isEmpty() || root->objectName() == name)
        out << root;
    for (QQuickItem *child : root->childItems())
        collect(child, name, out);
}
inline QList<QQuickItem *> items(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    collect(root, name, out);
    return out;
}
inline QQuickItem *item(QQuickItem *root, const QString &name)
{
    return items(root, name).value(0);
}

// Whether `expected` appears in `names` in this order (other stops may stand between).
inline bool inOrder(const QStringList &names, const QStringList &expected)
{
    qsizetype at = 0;
    for (const QString &want : expected) {
        at = names.indexOf(want, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace moneywin
