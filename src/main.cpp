#include "app/app_startup.h"
#include "core/provider_scope.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "core/theme/app_theme.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

int main(int argc, char *argv[])
{
    startup::limitSoftwareRasterThreads();
    startup::readFontConfigurationEarly();
    QGuiApplication app(argc, argv);
    const std::jthread graphics = startup::openGraphicsEarly();
    startup::prepareToolkit();

    KeychainSecureStore keychain;
    Store::setBackend(&keychain);

    ProviderScope scope;
    QQmlEngine engine;
    startup::prepareEngine(engine);
    // The type loader reads the root view while this thread registers the fonts and opens the
    // first screens' ones.
    const std::unique_ptr<QQmlComponent> reading = startup::startReadingRootView(engine);
    startup::loadFonts();
    AppTheme::openFirstScreenFonts();
    // The window shows at once; its route waits for the store to be read.
    StartupGate::instance()->setStoreRead(false);
    const std::unique_ptr<QQuickWindow> window = startup::createRootWindow(engine);
    if (!window)
        return 1;
    auto boot = startup::readStoreThenOpen();
    return app.exec();
}
