#pragma once

#include "support/sync_await.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Drives the real root window as a user would: finds the routed page and its items by
// objectName, clicks their centres and types with key presses.
struct WindowDriver
{
    QQuickWindow *window = nullptr;

    QQuickItem *stack() const { return window->findChild<QQuickItem *>(QStringLiteral("routerStack")); }

    QQuickItem *page() const
    {
        QQuickItem *s = stack();
        return s ? s->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    // The routed page is `screen` (its root's objectName) and no transition is running.
    bool settledOn(const QString &screen, int timeoutMs = 5000) const
    {
        return spinUntil(
            [&] {
                QQuickItem *s = stack();
                QQuickItem *p = page();
                return p && p->objectName() == screen && s && !s->property("busy").toBool();
            },
            timeoutMs);
    }

    QQuickItem *item(const QString &name) const
    {
        QQuickItem *p = page();
        return p ? p->findChild<QQuickItem *>(name) : nullptr;
    }

    // Clicks the routed page's item `name`, as clickItem() does.
    bool click(const QString &name) const { return clickItem(item(name)); }

    // Anywhere in the window, sheets, dialogs and menus included, topmost first: the visible
    // item whose objectName (or, failing that, whose `text`) is `name`.
    QQuickItem *find(const QString &name) const
    {
        QQuickItem *byName = nullptr, *byText = nullptr;
        search(window->contentItem(), name, byName, byText);
        return byName ? byName : byText;
    }

    // Clicks an item's centre, found as find() finds it, once it shows: a page still loading
    // its data shows its controls a moment later, and a user waits for them.
    bool tap(const QString &name, int timeoutMs = 5000) const
    {
        QQuickItem *target = nullptr;
        spinUntil([&] { return (target = find(name)) != nullptr; }, timeoutMs);
        return clickItem(target);
    }

    // Scrolls the lists and pages around `target` until it shows, as a user would before a click.
    static void scrollIntoView(QQuickItem *target)
    {
        for (QQuickItem *p = target->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            const QRectF r = target->mapRectToItem(p, QRectF(0, 0, target->width(), target->height()));
            if (r.top() >= 0 && r.bottom() <= p->height())
                continue;
            const qreal originY = p->property("originY").toReal();
            const qreal last = originY + qMax<qreal>(0, p->property("contentHeight").toReal() - p->height());
            const qreal y = p->property("contentY").toReal() + r.center().y() - p->height() / 2;
            p->setProperty("contentY", qBound(originY, y, last));
        }
    }

    bool clickItem(QQuickItem *target) const
    {
        if (!target || !target->isVisible())
            return false;
        scrollIntoView(target);
        QTest::qWait(30);
        // An item still sliding or scaling in (slowly, on a loaded machine) is clicked where it rests.
        QPointer<QQuickItem> guard(target);
        QPointF last(-1e9, -1e9);
        spinUntil(
            [&] {
                if (!guard)
                    return true;
                const QPointF now = guard->mapToScene(QPointF(guard->width() / 2, guard->height() / 2));
                const bool still = now == last;
                last = now;
                if (!still)
                    QTest::qWait(20);
                return still;
            },
            2000);
        if (!guard || !guard->isVisible())
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        if (!QRectF(QPointF(0, 0), window->size()).contains(centre))
            return false;
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        return true;
    }

    // Waits until `name` shows and the sheet holding it has finished its entrance.
    QQuickItem *waitFor(const QString &name, int timeoutMs = 5000) const
    {
        QQuickItem *found = nullptr;
        if (!spinUntil([&] { return (found = find(name)) != nullptr; }, timeoutMs))
            return nullptr;
        QTest::qWait(320); // the entrance (250 ms), longer on a loaded machine
        popupsSettled(timeoutMs);
        return find(name);
    }

    // Every popup that shows (sheet, dialog, menu) has finished its entrance.
    bool popupsSettled(int timeoutMs = 5000) const
    {
        return spinUntil(
            [&] {
                const auto objects = window->findChildren<QObject *>() + window->contentItem()->findChildren<QObject *>();
                for (QObject *o : objects)
                    if (o->inherits("QQuickPopup") && o->property("visible").toBool() && !o->property("opened").toBool())
                        return false;
                return true;
            },
            timeoutMs);
    }

    void keys(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

private:
    static void search(QQuickItem *item, const QString &name, QQuickItem *&byName, QQuickItem *&byText)
    {
        if (!item || !item->isVisible() || byName)
            return;
        const QList<QQuickItem *> children = item->childItems();
        for (auto it = children.crbegin(); it != children.crend() && !byName; ++it)
            search(*it, name, byName, byText);
        if (byName)
            return;
        if (item->objectName() == name)
            byName = item;
        else if (!byText && item->property("text").toString() == name)
            byText = item;
    }

public:
    // Types into a field the way a user does: focus, then key presses.
    bool type(const QString &name, const QString &text) const
    {
        QQuickItem *field = item(name);
        if (!field)
            field = find(name);
        if (!field)
            return false;
        // A kit field wraps its editor (a multi-line one in a loader): type into the editor itself.
        if (!field->inherits("QQuickTextInput") && !field->inherits("QQuickTextEdit")) {
            const auto editors = field->findChildren<QQuickItem *>();
            for (QQuickItem *e : editors)
                if (e->inherits("QQuickTextInput") || e->inherits("QQuickTextEdit")) {
                    field = e;
                    break;
                }
        }
        field->forceActiveFocus();
        if (!field->hasActiveFocus())
            return false;
        keys(text);
        return true;
    }
};
