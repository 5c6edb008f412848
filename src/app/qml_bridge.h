/*
 * Each scope object reaches QML through a small gadget that names the real type as foreign, so
 * that type is left untouched. Because create() reads ProviderScope::current() when the engine
 * asks for a singleton, a scope must be current before any view uses one. After that the engine
 * keeps the instance it got. The async provider type can be named in QML but not built there, and
 * the list phases appear as enum values.
 */
#pragma once

// The scope's objects as QML singletons: each create() hands out the current scope's instance.

#include "core/feedback.h"
#include "core/sheets.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/providers/list_phase.h"
#include "core/router/router.h"
#include "core/theme/theme_mode.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace qmlbridge {
// C++ ownership stops the JavaScript engine from deleting the object when QML drops its last
// reference to it.
template<typename T>
T *cppOwned(T *object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}
} // namespace qmlbridge

// QML_FOREIGN together with QML_NAMED_ELEMENT publishes SessionNotifier under the name Session;
// the sheets and other wrappers below follow the same pattern.
struct SessionSingleton
{
    Q_GADGET
    QML_FOREIGN(SessionNotifier)
    QML_NAMED_ELEMENT(Session)
    QML_SINGLETON
public:
    static SessionNotifier *create(QQmlEngine *, QJSEngine *)
    {
        return qmlbridge::cppOwned(ProviderScope::current()->session());
    }
};

struct NavSingleton
{
    Q_GADGET
    QML_FOREIGN(Router)
    QML_NAMED_ELEMENT(Nav)
    QML_SINGLETON
public:
    static Router *create(QQmlEngine *, QJSEngine *) { return qmlbridge::cppOwned(ProviderScope::current()->router()); }
};

struct ThemeModeSingleton
{
    Q_GADGET
    QML_FOREIGN(ThemeModeState)
    QML_NAMED_ELEMENT(ThemeMode)
    QML_SINGLETON
public:
    static ThemeModeState *create(QQmlEngine *, QJSEngine *)
    {
        return qmlbridge::cppOwned(ProviderScope::current()->themeMode());
    }
};

struct ThemeSingleton
{
    Q_GADGET
    QML_FOREIGN(ThemeColors)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
public:
    static ThemeColors *create(QQmlEngine *, QJSEngine *) { return qmlbridge::cppOwned(ProviderScope::current()->theme()); }
};

struct ProvidersSingleton
{
    Q_GADGET
    QML_FOREIGN(DataProviders)
    QML_NAMED_ELEMENT(Providers)
    QML_SINGLETON
public:
    static DataProviders *create(QQmlEngine *, QJSEngine *)
    {
        return qmlbridge::cppOwned(ProviderScope::current()->providers());
    }
};

// Registered only so views can use AsyncProvider as a type, for properties and signal arguments.
// Any attempt to create one in QML fails with the message shown.
struct AsyncProviderForeign
{
    Q_GADGET
    QML_FOREIGN(AsyncProviderBase)
    QML_NAMED_ELEMENT(AsyncProvider)
    QML_UNCREATABLE("Providers come from the Providers singleton.")
};

struct FeedbackSingleton
{
    Q_GADGET
    QML_FOREIGN(Feedback)
    QML_NAMED_ELEMENT(Feedback)
    QML_SINGLETON
public:
    static Feedback *create(QQmlEngine *, QJSEngine *) { return qmlbridge::cppOwned(ProviderScope::current()->feedback()); }
};

struct SheetsSingleton
{
    Q_GADGET
    QML_FOREIGN(Sheets)
    QML_NAMED_ELEMENT(Sheets)
    QML_SINGLETON
public:
    static Sheets *create(QQmlEngine *, QJSEngine *) { return qmlbridge::cppOwned(ProviderScope::current()->sheets()); }
};

// ListPhase.Loading, .Error, .Empty, .List in a view.
namespace ListPhaseForeign {
// Q_NAMESPACE gives this namespace the meta-object that QML_FOREIGN_NAMESPACE needs in order to
// publish the listphase values under ListPhase.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(listphase)
QML_NAMED_ELEMENT(ListPhase)
} // namespace ListPhaseForeign
