#include "app/app_startup.h"

#include "core/detached.h"

#include "core/storage/store.h"
#include "core/theme/app_theme.h"
#include "widgets/kit/button_keys.h"

#include <QDir>
#include <QFont>
#include <QJSEngine>
#include <QGuiApplication>
#include <QLocale>
#include <QtGui/qtguiglobal.h>
#if QT_CONFIG(opengl)
#include <QOpenGLContext>
#endif
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QQuickStyle>

#include <thread>

#ifdef ORVINTA_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace startup {

namespace {
std::jthread fontConfigurationReader; // joined at exit if prepareApplication never ran
} // namespace

void readFontConfigurationEarly()
{
#ifdef ORVINTA_HAS_FONTCONFIG
    // Parsing the system's configuration files takes a few milliseconds. Fontconfig keeps one
    // configuration for the process and takes whichever is set first, so the toolkit's own
    // initialisation later finds this one ready.
    if (!fontConfigurationReader.joinable())
        fontConfigurationReader = std::jthread([] { FcInit(); });
#endif
}

void limitSoftwareRasterThreads()
{
#ifdef Q_OS_LINUX
    if (qEnvironmentVariableIsSet("LP_NUM_THREADS"))
        return;
    const QStringList nodes = QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    if (nodes.isEmpty())
        qputenv("LP_NUM_THREADS", "2");
#endif
}

std::jthread openGraphicsEarly()
{
#if QT_CONFIG(opengl)
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL
        || QQuickWindow::sceneGraphBackend() == QLatin1String("software"))
        return {};
    // Fails at once on a platform without OpenGL (offscreen).
    return std::jthread([] {
        QOpenGLContext context;
        context.create();
    });
#else
    return {};
#endif
}

void prepareToolkit()
{
    QGuiApplication::setApplicationName(QStringLiteral("Orvinta"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvinta"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvinta"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Every text, also plain Text items and windows outside the root view, in the brand family.
    QFont font = QGuiApplication::font();
    font.setFamily(AppTheme::kFontFamily);
    QGuiApplication::setFont(font);
}

void loadFonts()
{
    if (fontConfigurationReader.joinable())
        fontConfigurationReader.join();
    // The whole family, before any text exists: a font added later makes Qt drop and rebuild
    // every font engine while texts are being laid out, which crashed now and then. The files
    // after the first cost little; the first pays for setting up the font configuration.
    AppTheme::loadFonts();
}

void prepareApplication()
{
    prepareToolkit();
    loadFonts();
}

void prepareEngine(QQmlEngine &engine)
{
    // The kit's QML-only types are found through the module's qmldir at qrc:/Orvinta.
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Enter and Return press the focused button, in every window the engine makes.
    ButtonKeys::install();
    // A second press within the double-click interval starts nothing.
    Detached::watchPresses();
}

QUrl rootViewUrl()
{
    return QUrl(QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
}

std::unique_ptr<QQmlComponent> startReadingRootView(QQmlEngine &engine)
{
    // The view's types and imports are read on the type loader's thread; a component made for
    // the same address later waits for this read instead of starting its own.
    auto component = std::make_unique<QQmlComponent>(&engine);
    component->loadUrl(rootViewUrl(), QQmlComponent::Asynchronous);
    return component;
}

std::unique_ptr<QQuickWindow> createRootWindow(QQmlEngine &engine)
{
    QObject::connect(&engine, &QQmlEngine::quit, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&engine, &QQmlEngine::exit, qApp, &QCoreApplication::exit, Qt::QueuedConnection);
    QQmlComponent component(&engine, rootViewUrl());
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        for (const QQmlError &error : component.errors())
            qCritical().noquote() << error.toString();
        return nullptr;
    }
    if (!qobject_cast<QQuickWindow *>(root.get())) {
        qCritical("The root view is not a window");
        return nullptr;
    }
    std::unique_ptr<QQuickWindow> window(static_cast<QQuickWindow *>(root.release()));
    // Asynchronous loaders advance between the window's frames.
    engine.setIncubationController(window->incubationController());
    return window;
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
