#include "app/app_startup.h"
#include "core/provider_scope.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QCoroTask>

Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    startup::prepareApplication();

    KeychainSecureStore keychain;
    Store::setBackend(&keychain);
    QCoro::waitFor(Store::boot()); // never throws: an unreadable store means signed out

    ProviderScope scope;
    QQmlApplicationEngine engine;
    startup::prepareEngine(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(startup::rootViewUrl());
    return app.exec();
}
