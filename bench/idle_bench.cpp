// Idle benchmark: what a settled window costs while nobody touches it. For each screen it starts
// the application's real root view (memory secure store; signed in, against the stand-in service
// on 127.0.0.1 with its demo account, so screens show their data as a user sees them), lets it settle, then counts the frames drawn and the CPU used (all threads
// of the process) over a window of quiet time, and sets each figure beside its goal: a screen that
// loops an animation at most 10 % of one core, one where only a text cursor blinks at most 2 %,
// one where nothing moves no frame at all.
//
//   orvinta_idle_bench [--settle-ms 3000] [--measure-ms 10000] [--only <name>] [--grab <folder>]
//                      [--hide <class>[,<class>...]]
//
// --hide leaves out of the settled screen every item whose class name starts with one of the
// names (SoftShadow, GradientBox, QQuickText...) or whose object name is one of them (bottomBar,
// headerSlot, carouselLoader...): what a frame costs without them.
//
// The dashboard's carousel steps every 5 s; "quiet" is the cost up to the window's first frame
// (for the dashboard: between two steps).

#include "bench_probe.h"

#include "app/app_startup.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "standin_service.h"

#include <QCoroTask>
#include <QDir>
#include <QImage>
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
#include <QQuickItem>
#include <algorithm>
#include <atomic>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

namespace {

// What moves on a screen at rest, and so what it may cost.
enum class Moves { Loop, Cursor, Nothing };

struct Case
{
    const char *name;
    bool signedIn;
    const char *location;
    QSize size;
    Moves moves;
};

constexpr double kLoopCpuGoal = 10;  // % of one core
constexpr double kCursorCpuGoal = 2; // % of one core
// Where nothing moves: no frame, and no more than timers' and sockets' noise.
constexpr double kStillCpuGoal = 0.5;

// Opacity 0 takes an item and its children out of every frame.
void hideItems(QQuickItem *from, const QStringList &classes)
{
    for (QQuickItem *child : from->childItems()) {
        const QLatin1String name(child->metaObject()->className());
        if (std::any_of(classes.cbegin(), classes.cend(),
                        [&](const QString &c) { return name.startsWith(c) || child->objectName() == c; }))
            child->setOpacity(0);
        else
            hideItems(child, classes);
    }
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    startup::limitSoftwareRasterThreads();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto intArg = [&](const char *name, int fallback) {
        const qsizetype i = args.indexOf(QString::fromLatin1(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
    };
    const int settleMs = intArg("--settle-ms", 3000);
    const int measureMs = intArg("--measure-ms", 10000);
    const qsizetype only = args.indexOf(QStringLiteral("--only"));
    const QString onlyName = only >= 0 && only + 1 < args.size() ? args.at(only + 1) : QString();
    // --grab <folder>: a picture of each settled screen, to compare how screens look at rest.
    const qsizetype grab = args.indexOf(QStringLiteral("--grab"));
    const QString grabDir = grab >= 0 && grab + 1 < args.size() ? args.at(grab + 1) : QString();
    const qsizetype hide = args.indexOf(QStringLiteral("--hide"));
    const QStringList hidden = hide >= 0 && hide + 1 < args.size() ? args.at(hide + 1).split(QLatin1Char(','))
                                                                   : QStringList();

    startup::prepareApplication();
    standin::Options serviceOptions;
    serviceOptions.demoPassword = QStringLiteral("idle-bench-pass");
    serviceOptions.console = [](const QString &) {};
    standin::Service service(serviceOptions);
    if (service.start(0) == 0) {
        std::printf("the stand-in service did not start\n");
        return 2;
    }
    const QJsonObject signIn =
        QJsonDocument::fromJson(service
                                    .dispatch("POST", QStringLiteral("/api/v1/auth/login"), {}, {},
                                              QJsonDocument(QJsonObject{{"email", standin::Service::demoEmail},
                                                                        {"password", service.demoPassword()}})
                                                  .toJson(QJsonDocument::Compact))
                                    .body)
            .object();
    const QList<Case> cases = {
        {"onboarding", false, "/onboarding", QSize(1280, 800), Moves::Loop},
        {"login", false, "/login", QSize(1280, 800), Moves::Loop},
        {"dashboard-1280", true, "/dashboard", QSize(1280, 800), Moves::Loop},
        {"dashboard-800x700", true, "/dashboard", QSize(800, 700), Moves::Loop},
        {"contacts", true, "/contacts", QSize(1280, 800), Moves::Loop},
        {"settings", true, "/settings", QSize(1280, 800), Moves::Cursor},
        {"sms", true, "/sms", QSize(1280, 800), Moves::Nothing},
        {"voice", true, "/voice", QSize(1280, 800), Moves::Nothing},
    };
    std::printf("idle benchmark: settle %d ms, measure %d ms, platform %s\n", settleMs, measureMs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-20s %8s %8s %8s %9s %8s  %s\n", "screen", "frames", "fps", "cpu %", "quiet ms", "quiet %",
                "goal");
    int goals = 0, met = 0;
    for (const Case &c : cases) {
        if (!onlyName.isEmpty() && onlyName != QLatin1String(c.name))
            continue;
        MemorySecureStore secure;
        if (c.signedIn) {
            secure.values.insert(Store::kToken, signIn.value(QStringLiteral("token")).toString());
            secure.values.insert(Store::kUser, QString::fromUtf8(QJsonDocument(signIn.value(QStringLiteral("user")).toObject())
                                                                     .toJson(QJsonDocument::Compact)));
        }
        secure.values.insert(Store::kOnboardingSeen, QStringLiteral("1"));
        Store::reset();
        Store::setBackend(&secure);
        QCoro::waitFor(Store::boot());
        ProviderScope::Options options;
        options.apiRoot = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.port()));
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
            if (!hidden.isEmpty())
                hideItems(window->contentItem(), hidden);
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
            const double cpuPercent = cpu / (seconds * 10.0);
            bool ok = false;
            QByteArray goal;
            switch (c.moves) {
            case Moves::Loop:
                ok = cpuPercent <= kLoopCpuGoal;
                goal = QByteArray("cpu <= ") + QByteArray::number(kLoopCpuGoal) + " % (a loop)";
                break;
            case Moves::Cursor:
                ok = cpuPercent <= kCursorCpuGoal;
                goal = QByteArray("cpu <= ") + QByteArray::number(kCursorCpuGoal) + " % (a blinking cursor)";
                break;
            case Moves::Nothing:
                ok = frames == 0 && cpuPercent <= kStillCpuGoal;
                goal = QByteArray("no frame, cpu <= ") + QByteArray::number(kStillCpuGoal) + " % (nothing moves)";
                break;
            }
            ++goals;
            met += ok ? 1 : 0;
            std::printf("%-20s %8d %8.1f %8.1f %9lld %8.2f  %s %s\n", c.name, frames, frames / seconds, cpuPercent,
                        static_cast<long long>(quietMs.load()),
                        quietMs.load() > 0 ? quietCpu.load() / (quietMs.load() / 100.0) : 0.0, goal.constData(),
                        ok ? "MET" : "MISSED");
            std::fflush(stdout);
            if (!grabDir.isEmpty())
                window->grabWindow().save(QDir(grabDir).filePath(QString::fromLatin1(c.name) + QStringLiteral(".png")));
            window->close();
        }
        Store::setBackend(nullptr);
        wait(100);
    }
    std::printf("goals: %d of %d met\n", met, goals);
    return met == goals ? 0 : 1;
}
