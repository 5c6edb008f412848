#include "widgets/kit/button_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
bool isFocusedButton(QObject *watched)
{
    auto *item = qobject_cast<QQuickItem *>(watched);
    // Only the first delivery, to the focused item itself: a key that a field left unaccepted
    // travels on to its parents and must not press a button that merely contains it.
    return item && item->window() && item->window()->activeFocusItem() == item
           && item->inherits("QQuickAbstractButton");
}
} // namespace

void ButtonKeys::install()
{
    static QPointer<ButtonKeys> filter;
    QCoreApplication *app = QCoreApplication::instance();
    if (filter || !app)
        return;
    filter = new ButtonKeys(app);
    app->installEventFilter(filter);
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool space = key->key() == Qt::Key_Space;
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                       && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((!space && !enter) || !isFocusedButton(watched))
        return false;
    if (key->isAutoRepeat())
        return true; // one press, one click
    if (space)
        return false;
    // The button's own Space handling: down on the press, a click on the release (only when the
    // press went down on this button, so an Enter that moved the focus here clicks nothing).
    QKeyEvent asSpace(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(watched, &asSpace);
    return true;
}
