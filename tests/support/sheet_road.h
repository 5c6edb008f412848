#pragma once

#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>

// A saved contact as the service lists it, tagged "Team".
inline QJsonObject roadContact(qint64 id, const QString &name, const QString &phone)
{
    return QJsonObject{{"id", id}, {"name", name}, {"phone", phone}, {"source", "manual"}, {"tags", QJsonArray{"Team"}}};
}

// `n` contacts "Person 00", "Person 01", ... with the number written in `digits` places, so
// that they sort as they were made.
inline QJsonArray roadContacts(int n, int digits = 2)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(roadContact(i + 1, QStringLiteral("Person %1").arg(i, digits, 10, QLatin1Char('0')),
                               QStringLiteral("+1555000%1").arg(i, 4, 10, QLatin1Char('0'))));
    return out;
}

// A signed-in root window for driving sheets and dialogs by clicks and keys: a catch-all reply,
// a warning catcher, and the readings a road ends in (requests, snack, focus, open sheets).
struct Road
{
    TestScope t;
    WarningCatcher catcher;
    RoutedWindow w;

    static QJsonObject withData(const QJsonValue &data) { return QJsonObject{{QStringLiteral("data"), data}}; }

    explicit Road(QJsonObject user = TestScope::defaultUser())
    {
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        t.signIn(QStringLiteral("tok-1"), std::move(user));
    }
    bool open(const QString &location, const QString &screen)
    {
        if (!w.open(t, location, screen))
            return false;
        w.ui.window->resize(1280, 900);
        return true;
    }
    const WindowDriver &ui() const { return w.ui; }
    Sheets *sheets() { return t.scope->sheets(); }
    int openCount() const { return t.scope->sheets()->openCount(); }

    int sent(const char *method, const char *path) const { return int(t.service.requestsTo(method, path).size()); }
    int posts(const char *path) const { return sent("POST", path); }
    QJsonObject lastBody(const char *path, const char *method = "POST") const
    {
        const auto requests = t.service.requestsTo(method, path);
        return requests.isEmpty() ? QJsonObject() : requests.last().json().toObject();
    }

    // A property of the item find() finds by `name`; invalid while none shows.
    QVariant read(const QString &name, const char *property) const
    {
        QQuickItem *item = w.ui.find(name);
        return item ? item->property(property) : QVariant();
    }
    QString textOf(const QString &name) const { return read(name, "text").toString(); }

    // Like find(), but only inside the item find() finds by `container`: the day "15" of a month
    // grid, not a minute box that shows 15 too.
    QQuickItem *findWithin(const QString &container, const QString &name) const
    {
        QQuickItem *found = nullptr;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (found || !item || !item->isVisible())
                return;
            if (item->objectName() == name || item->property("text").toString() == name) {
                found = item;
                return;
            }
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(w.ui.find(container));
        return found;
    }

    // What a screen reader says for `item`.
    static QString spoken(QQuickItem *item)
    {
        QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return iface ? iface->text(QAccessible::Name) : QString();
    }

    // The snack's label, as the user reads it.
    QString snackShown() const
    {
        QQuickItem *snack = w.ui.find(QStringLiteral("snack"));
        if (!snack)
            return {};
        for (QQuickItem *child : snack->childItems())
            if (child->property("text").isValid())
                return child->property("text").toString();
        return {};
    }

    // The nearest named item up from the one with the keyboard focus.
    QString focusedName() const
    {
        for (QQuickItem *i = w.ui.window->activeFocusItem(); i; i = i->parentItem())
            if (!i->objectName().isEmpty())
                return i->objectName();
        return {};
    }

    // No sheet, dialog or menu is left on the window, exit animations included: the page takes
    // clicks again.
    bool sheetsGone(int timeoutMs = 5000) const { return sheetsSettled(0, timeoutMs); }
    // Exactly `open` sheets are open and shown, none still leaving: the topmost takes clicks.
    bool sheetsSettled(int open, int timeoutMs = 5000) const
    {
        return spinUntil([&] { return openCount() == open && popupsShown(w.ui.window->contentItem()) == open; }, timeoutMs);
    }

    QString warnings() const { return catcher.warnings().join('\n'); }

    // From the bulk SMS composer, "More sources" then "Contact Lists": the contact sheet's list,
    // or null when a step did not come.
    QQuickItem *openContactLists()
    {
        if (!w.ui.tap(QStringLiteral("recipientSources")) || !w.ui.waitFor(QStringLiteral("recipientSource_lists"))
            || !w.ui.tap(QStringLiteral("recipientSource_lists")))
            return nullptr;
        return w.ui.waitFor(QStringLiteral("contactPickerList"));
    }

private:
    static int popupsShown(QQuickItem *item)
    {
        if (!item || !item->isVisible())
            return 0;
        if (item->inherits("QQuickPopupItem"))
            return 1;
        int n = 0;
        for (QQuickItem *child : item->childItems())
            n += popupsShown(child);
        return n;
    }
};
