#include "core/provider_scope.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "core/theme/app_theme.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QCoroTask>

Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Orvinta"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvinta"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppTheme::loadFonts();

    KeychainSecureStore keychain;
    Store::setBackend(&keychain);
    QCoro::waitFor(Store::boot()); // never throws: an unreadable store means signed out

    ProviderScope scope;
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml")));
    return app.exec();
}
