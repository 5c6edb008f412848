#include "app/app_startup.h"
#include "core/provider_scope.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

int main(int argc, char *argv[])
{
    startup::limitSoftwareRasterThreads();
    startup::readFontConfigurationEarly();
    QGuiApplication app(argc, argv);
    startup::prepareApplication();

    KeychainSecureStore keychain;
    Store::setBackend(&keychain);

    ProviderScope scope;
    QQmlApplicationEngine engine;
    startup::prepareEngine(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    // The window shows at once; its route waits for the store to be read.
    StartupGate::instance()->setStoreRead(false);
    engine.load(startup::rootViewUrl());
    auto boot = startup::readStoreThenOpen();
    return app.exec();
}
