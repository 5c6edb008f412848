#include "app/app_startup.h"

#include "core/storage/store.h"
#include "core/theme/app_theme.h"

#include <QFont>
#include <QJSEngine>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTimer>

namespace startup {

void prepareApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Orvinta"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvinta"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvinta"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppTheme::loadScreenFonts();
    // The rest of the family is not on any screen; registered when start-up is long over.
    QTimer::singleShot(3000, [] { AppTheme::loadRemainingFonts(); });
    // Every text, also plain Text items and windows outside the root view, in the brand family.
    QFont font = QGuiApplication::font();
    font.setFamily(AppTheme::kFontFamily);
    QGuiApplication::setFont(font);
}

void prepareEngine(QQmlEngine &engine)
{
    // The kit's QML-only types are found through the module's qmldir at qrc:/Orvinta.
    engine.addImportPath(QStringLiteral("qrc:/"));
}

QUrl rootViewUrl()
{
    return QUrl(QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
}

QCoro::Task<> readStoreThenOpen()
{
    co_await Store::boot(); // never throws: an unreadable store means signed out
    StartupGate::instance()->setStoreRead(true);
}

} // namespace startup

StartupGate *StartupGate::instance()
{
    static StartupGate *gate = new StartupGate; // lives for the whole run, like the engine's singletons
    return gate;
}

StartupGate *StartupGate::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void StartupGate::setStoreRead(bool read)
{
    if (m_storeRead == read)
        return;
    m_storeRead = read;
    emit storeReadChanged();
}
