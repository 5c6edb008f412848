// The least a window of Qt Quick Controls in the Material style costs: one label and one
// button, the system font, nothing of the application. A reference for the start-up ratio.
#include "bench_probe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const qint64 t0 = bench::startNs(app.arguments());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/bench/Controls.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 4;
    bench::reportFirstFrame(window, t0);
    return app.exec();
}
