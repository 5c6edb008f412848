// Idle benchmark: what a settled window costs while nobody touches it. For each screen it starts
// the application's real root view (memory secure store, no server: its requests fail fast on a
// closed local port), lets it settle, then counts the frames drawn and the CPU used over a window
// of quiet time.
//
//   orvinta_idle_bench [--settle-ms 3000] [--measure-ms 4000] [--only <name>]
//
// The dashboard's carousel steps every 5 s: 4 s after a step has ended is the time between two.

#include "bench_probe.h"

#include "app/app_startup.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <atomic>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

namespace {

struct Case
{
    const char *name;
    bool signedIn;
    const char *location;
    QSize size;
};

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto intArg = [&](const char *name, int fallback) {
        const qsizetype i = args.indexOf(QString::fromLatin1(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
    };
    const int settleMs = intArg("--settle-ms", 3000);
    const int measureMs = intArg("--measure-ms", 4000);
    const qsizetype only = args.indexOf(QStringLiteral("--only"));
    const QString onlyName = only >= 0 && only + 1 < args.size() ? args.at(only + 1) : QString();

    startup::prepareApplication();
    const QList<Case> cases = {
        {"onboarding", false, "/onboarding", QSize(1280, 800)},
        {"login", false, "/login", QSize(1280, 800)},
        {"dashboard-1280", true, "/dashboard", QSize(1280, 800)},
        {"dashboard-800x700", true, "/dashboard", QSize(800, 700)},
    };
    std::printf("idle benchmark: settle %d ms, measure %d ms, platform %s\n", settleMs, measureMs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-20s %8s %8s %8s %9s %8s\n", "screen", "frames", "fps", "cpu %", "quiet ms", "quiet %");
    for (const Case &c : cases) {
        if (!onlyName.isEmpty() && onlyName != QLatin1String(c.name))
            continue;
        MemorySecureStore secure;
        if (c.signedIn) {
            const QJsonObject user{{"name", "Ada Obi"},
                                   {"email", "ada@example.com"},
                                   {"phone", "+2348012345678"},
                                   {"phone_verified", true},
                                   {"addons", QJsonArray{QStringLiteral("sms"), QStringLiteral("email")}}};
            secure.values.insert(Store::kToken, QStringLiteral("bench-token"));
            secure.values.insert(Store::kUser, QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact)));
        }
        secure.values.insert(Store::kOnboardingSeen, QStringLiteral("1"));
        Store::reset();
        Store::setBackend(&secure);
        QCoro::waitFor(Store::boot());
        ProviderScope::Options options;
        options.apiRoot = QUrl(QStringLiteral("http://127.0.0.1:9"));
        options.initialLocation = QString::fromLatin1(c.location);
        ProviderScope scope(options);
        {
            QQmlApplicationEngine engine;
            startup::prepareEngine(engine);
            engine.load(startup::rootViewUrl());
            auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
            if (!window) {
                std::printf("%-20s the root view did not load\n", c.name);
                return 2;
            }
            window->resize(c.size);
            // The root view has shown the initial location already: going there again would
            // build the screen a second time.
            wait(settleMs);
            int frames = 0;
            // Start the window right after a burst of frames (a carousel step) has ended, so a
            // screen that only moves now and then is measured between two of its moves.
            {
                QElapsedTimer sinceFrame;
                sinceFrame.start();
                const auto quiet = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { sinceFrame.restart(); });
                QElapsedTimer limit;
                limit.start();
                while (sinceFrame.elapsed() < 300 && limit.elapsed() < 6000)
                    wait(20);
                QObject::disconnect(quiet);
            }
            QElapsedTimer stamp;
            stamp.start();
            QList<qint64> times;
            // CPU and time up to the start of the first frame in the window (its sync: the frame's
            // own work does not count): what the screen costs while nothing moves.
            std::atomic<double> quietCpu = -1;
            std::atomic<qint64> quietMs = -1;
            const double cpuStart = bench::cpuMs();
            const auto counter = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
                ++frames;
                times << stamp.elapsed();
            });
            const auto quietEnd = QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&] {
                if (quietMs.load() < 0) {
                    quietCpu = bench::cpuMs() - cpuStart;
                    quietMs = stamp.elapsed();
                }
            }, Qt::DirectConnection);
            const double cpu0 = bench::cpuMs();
            QElapsedTimer clock;
            clock.start();
            stamp.restart();
            wait(measureMs);
            const double cpu = bench::cpuMs() - cpu0;
            const double seconds = clock.elapsed() / 1000.0;
            if (quietMs.load() < 0) {
                quietMs = clock.elapsed();
                quietCpu = cpu;
            }
            QObject::disconnect(counter);
            QObject::disconnect(quietEnd);
            if (qEnvironmentVariableIsSet("ORVINTA_IDLE_TIMES")) {
                QString t;
                for (qint64 ms : times) t += QString::number(ms) + QLatin1Char(' ');
                std::printf("%s\n", qPrintable(t));
            }
            std::printf("%-20s %8d %8.1f %8.1f %9lld %8.2f\n", c.name, frames, frames / seconds, cpu / (seconds * 10.0),
                        static_cast<long long>(quietMs.load()),
                        quietMs.load() > 0 ? quietCpu.load() / (quietMs.load() / 100.0) : 0.0);
            window->close();
        }
        Store::setBackend(nullptr);
        wait(100);
    }
    return 0;
}
