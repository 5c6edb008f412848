#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <memory>
#include <thread>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;
class QJSEngine;

// The start-up steps shared by the application, the benchmark and the gallery.
namespace startup {
// Starts reading the system's font configuration on a thread of its own, so that it overlaps
// the toolkit's start; prepareApplication() waits for it. First thing in main(), before the
// application object exists.
void readFontConfigurationEarly();
// On a machine without a GPU render node, OpenGL is Mesa's software rasteriser (llvmpipe), which
// by default starts one thread per core for every frame; two threads draw a frame of this
// application about as fast for less CPU time. Leaves a value the user set alone; other drivers
// do not read it. First thing in main(), before any window exists.
void limitSoftwareRasterThreads();
// Opens the graphics driver on a thread of its own while the root view is read, where Qt Quick
// will draw with OpenGL: loading the driver and connecting it to the display take tens of
// milliseconds (Mesa's software rasteriser: about 80 on a virtual display) that the render
// thread would otherwise spend before the first frame, and the driver stays open for it. Right
// after the application object exists; keep the thread until the application ends.
std::jthread openGraphicsEarly();
// Names, the only locale, the Material style and the brand family as the application font;
// after the toolkit exists, before any view is read.
void prepareToolkit();
// Registers the shipped fonts, once the early read of the font configuration is done; before
// any text exists.
void loadFonts();
// Both, in that order.
void prepareApplication();
// What every engine needs: the module's QML-only types, the buttons' keys.
void prepareEngine(QQmlEngine &engine);
// The root view, OrvintaApp.
QUrl rootViewUrl();
// Starts reading the root view's types on the type loader's thread, so the main thread can
// register the fonts meanwhile; keep the component until createRootWindow has run.
std::unique_ptr<QQmlComponent> startReadingRootView(QQmlEngine &engine);
// The root view made in `engine`, its Qt.quit() and Qt.exit() ending the application; null,
// with the errors logged, when it cannot be made. A plain QQmlEngine rather than a
// QQmlApplicationEngine, whose file selector looks up "+selector" variants of every file and
// import the view reads, where this program has none.
std::unique_ptr<QQuickWindow> createRootWindow(QQmlEngine &engine);
// Store::boot, then opens the gate. The window is already up, so a keychain that prompts for
// its unlock or does not answer leaves the user looking at the brand, not at nothing.
QCoro::Task<> readStoreThenOpen();
} // namespace startup

// Whether the secure store has been read. Until it has, the root view shows the brand on the
// theme's background and no route: the session and the router (with its redirect rule) are
// made only after the read. Open by default, for views loaded after an awaited Store::boot.
class StartupGate : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Startup)
    QML_SINGLETON
    Q_PROPERTY(bool storeRead READ storeRead NOTIFY storeReadChanged)
public:
    static StartupGate *instance();
    static StartupGate *create(QQmlEngine *, QJSEngine *);

    bool storeRead() const { return m_storeRead; }
    void setStoreRead(bool read);

signals:
    void storeReadChanged();

private:
    StartupGate() = default; // private: QML must take the one instance from create()
    bool m_storeRead = true;
};
