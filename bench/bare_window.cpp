// The baseline: a Qt Quick window with one empty rectangle, nothing else.
#include "bench_probe.h"

#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const qint64 t0 = bench::startNs(app.arguments());
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/bench/Bare.qml")));
    view.resize(1280, 800);
    bench::reportFirstFrame(&view, t0);
    view.show();
    return app.exec();
}
