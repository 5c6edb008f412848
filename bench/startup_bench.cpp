// Start-up benchmark: time to the first frame and peak memory of the application's start-up.
// Time is set against the smallest window of the Controls in the Material style (the floor of
// this toolkit), memory against a bare Qt Quick window from the same Qt. Each start runs in a
// fresh child process; the three kinds of child take turns.
//
//   orvinta_startup_bench [--runs N] [--signed-in]   the driver: runs all three, prints medians
//   orvinta_startup_bench --app [--signed-in]        one start of the application (a child)
//   ... --app --splash                               the window before its first screen (the start-up splash)
//   ... --app [--signed-in] --grab FILE              saves the first frame as it was drawn, and ends

#include "bench_probe.h"
#include "bench_session.h"

#include "core/provider_scope.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "core/theme/app_theme.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include "app/app_startup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

namespace {

// First frame over the Controls window's: offscreen (software rasteriser) and on a display.
constexpr double kOffscreenRatioTarget = 1.3;
constexpr double kDisplayRatioTarget = 1.15;
constexpr double kMemoryTargetMb = 40; // peak over the bare window's

// The steps of main(), with a memory secure store in place of the keychain.
int runApp(int argc, char *argv[], bool signedIn)
{
    startup::limitSoftwareRasterThreads();
    startup::readFontConfigurationEarly();
    QGuiApplication app(argc, argv);
    const qint64 t0 = bench::startNs(app.arguments());
    const bool phases = app.arguments().contains(QStringLiteral("--phases"));
    auto phase = [&](const char *name) {
        if (phases)
            std::printf("phase %-14s %8.1f ms cpu %8.1f\n", name, double(bench::nowNs() - t0) / 1e6, bench::cpuMs());
    };
    phase("application");
    const std::jthread graphics = startup::openGraphicsEarly();
    startup::prepareToolkit();

    MemorySecureStore secure;
    if (signedIn) {
        bench::storeSignedInUser(secure);
    }
    Store::setBackend(&secure);
    QCoro::waitFor(Store::boot());
    phase("store read");

    ProviderScope scope;
    QQmlEngine engine;
    startup::prepareEngine(engine);
    phase("scope");
    const std::unique_ptr<QQmlComponent> reading = startup::startReadingRootView(engine);
    startup::loadFonts();
    AppTheme::openFirstScreenFonts();
    phase("fonts");
    // As while the keychain is still being read: the window with its splash and no screen yet.
    if (app.arguments().contains(QStringLiteral("--splash")))
        StartupGate::instance()->setStoreRead(false);
    const std::unique_ptr<QQuickWindow> root = startup::createRootWindow(engine);
    phase("loaded");
    QQuickWindow *window = root.get();
    if (!window) {
        std::printf("error=the root view could not be made\n");
        return 4;
    }
    if (phases) {
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&] { phase("sync"); },
                         Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::beforeRendering, window, [&] { phase("render"); },
                         Qt::DirectConnection);
        // The child ends as its first frame is drawn, before anything that frame lets start, so a
        // profile of it (callgrind) holds the start-up alone.
        QObject::connect(window, &QQuickWindow::afterRendering, window, [&] {
            phase("rendered");
            std::fflush(stdout);
            std::_Exit(0);
        }, Qt::DirectConnection);
    }
    if (const qsizetype g = app.arguments().indexOf(QStringLiteral("--grab")); g >= 0 && g + 1 < app.arguments().size()) {
        // Read before anything that frame lets start (the deferred parts, the next animation step)
        // changes the scene: the picture is the first frame's.
        const QString file = app.arguments().at(g + 1);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, file] {
            static bool grabbing = false; // the grab draws a frame of its own
            if (std::exchange(grabbing, true))
                return;
            const bool saved = window->grabWindow().save(file);
            std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(file));
            std::fflush(stdout);
            std::_Exit(saved ? 0 : 5);
        }, Qt::DirectConnection);
    }
    bench::reportFirstFrame(window, t0);
    return app.exec();
}

struct Sample
{
    double ms = 0;  // wall time to the first frame
    double cpu = 0; // CPU time of the process by then
    double mb = 0;  // peak resident memory
};

std::optional<Sample> runChild(const QString &program, QStringList args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(program);
    args << QStringLiteral("--t0") << QString::number(bench::nowNs());
    p.setArguments(args);
    p.start();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    static const QRegularExpression line(QStringLiteral("first_frame_ms=([0-9.]+) cpu_ms=([0-9.-]+) peak_rss_kb=([0-9]+)"));
    const auto m = line.match(out);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !m.hasMatch()) {
        std::fprintf(stderr, "%s failed (exit %d):\n%s%s\n", qPrintable(program), p.exitCode(), qPrintable(out),
                     p.readAllStandardError().constData());
        return std::nullopt;
    }
    return Sample{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble() / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int runDriver(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int runs = 15;
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());
    const bool signedIn = args.contains(QStringLiteral("--signed-in"));
    const bool splash = args.contains(QStringLiteral("--splash"));

    const QString self = QCoreApplication::applicationFilePath();
    auto sibling = [](const char *name) {
        QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
#ifdef Q_OS_WIN
        path += QStringLiteral(".exe");
#endif
        return path;
    };
    const QString bare = sibling("orvinta_bare_window");
    const QString controls = sibling("orvinta_controls_window");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
#ifdef Q_OS_LINUX
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY"))
        && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#endif
    const QStringList appArgs = signedIn ? QStringList{QStringLiteral("--app"), QStringLiteral("--signed-in")}
                                         : QStringList{QStringLiteral("--app")};
    const QStringList splashArgs{QStringLiteral("--app"), QStringLiteral("--splash")};

#ifdef QT_NO_DEBUG
    const char *build = "release";
#else
    const char *build = "debug (numbers of a release build are the ones that count)";
#endif
    std::printf("start-up benchmark: %d runs, %s, platform %s, build %s\n", runs,
                signedIn ? "signed in (dashboard)" : "first run (onboarding)",
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default"))), build);

    // One untimed round warms the file cache.
    if (!runChild(bare, {}, env) || !runChild(self, appArgs, env) || !runChild(controls, {}, env)
        || (splash && !runChild(self, splashArgs, env)))
        return 2;

    const bool offscreen = env.value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("offscreen");
    const double timeTarget = offscreen ? kOffscreenRatioTarget : kDisplayRatioTarget;
    std::vector<double> bareMs, appMs, bareCpu, appCpu, bareMb, appMb, ratios, cpuRatios, extraMb, controlsRatios,
        controlsMs, controlsMb, appToControls, controlsCpu, cpuToControls, splashToControls;
    std::printf("%4s %9s %9s %6s %10s %10s %6s %8s %8s %7s %8s %7s\n", "run", "bare ms", "app ms", "ratio", "bare cpu",
                "app cpu", "ratio", "bare MB", "app MB", "+MB", "ctl ms", "app/ctl");
    for (int i = 0; i < runs; ++i) {
        // Rotate the order so no side always runs on a warmer machine.
        std::optional<Sample> b, a, c, s;
        const int kinds = splash ? 4 : 3;
        for (int k = 0; k < kinds; ++k) {
            switch ((i + k) % kinds) {
            case 0: b = runChild(bare, {}, env); break;
            case 1: a = runChild(self, appArgs, env); break;
            case 2: c = runChild(controls, {}, env); break;
            default: s = runChild(self, splashArgs, env); break;
            }
        }
        if (!a || !b || !c || (splash && !s))
            return 2;
        if (s)
            splashToControls.push_back(s->ms / c->ms);
        bareMs.push_back(b->ms);
        appMs.push_back(a->ms);
        bareCpu.push_back(b->cpu);
        appCpu.push_back(a->cpu);
        cpuRatios.push_back(a->cpu / b->cpu);
        bareMb.push_back(b->mb);
        appMb.push_back(a->mb);
        ratios.push_back(a->ms / b->ms);
        extraMb.push_back(a->mb - b->mb);
        controlsRatios.push_back(c->ms / b->ms);
        controlsMs.push_back(c->ms);
        controlsMb.push_back(c->mb);
        appToControls.push_back(a->ms / c->ms);
        controlsCpu.push_back(c->cpu);
        cpuToControls.push_back(a->cpu / c->cpu);
        std::printf("%4d %9.1f %9.1f %6.2f %10.1f %10.1f %6.2f %8.1f %8.1f %+7.1f %8.1f %7.2f\n", i + 1, b->ms, a->ms,
                    ratios.back(), b->cpu, a->cpu, cpuRatios.back(), b->mb, a->mb, extraMb.back(), c->ms,
                    appToControls.back());
    }
    const double ratio = median(appToControls), extra = median(extraMb);
    const bool timeOk = ratio <= timeTarget, memOk = extra <= kMemoryTargetMb;
    std::printf("\nmedian time to first frame: bare %.1f ms, controls %.1f ms, app %.1f ms\n", median(bareMs),
                median(controlsMs), median(appMs));
    std::printf("median time ratio app/controls: %.2fx (goal <= %.2fx %s) %s\n", ratio, timeTarget,
                offscreen ? "offscreen" : "on a display", timeOk ? "MET" : "MISSED");
    std::printf("median time ratio app/bare: %.2fx (for reference)\n", median(ratios));
    const double fastBare = *std::min_element(bareMs.begin(), bareMs.end());
    const double fastApp = *std::min_element(appMs.begin(), appMs.end());
    std::printf("fastest runs: bare %.1f ms, app %.1f ms, ratio %.2fx (for reference on a busy machine)\n", fastBare,
                fastApp, fastApp / fastBare);
    std::printf("median CPU time to first frame: bare %.1f ms, app %.1f ms, ratio %.2fx (for reference)\n",
                median(bareCpu), median(appCpu), median(cpuRatios));
    // CPU time swings less than wall time on a machine shared with other work.
    std::printf("median CPU time to first frame: controls %.1f ms, ratio app/controls %.2fx (for reference)\n",
                median(controlsCpu), median(cpuToControls));
    std::printf("median time ratio of the smallest Material window (a label and a button) to bare: %.2fx "
                "(for reference: what the toolkit alone costs)\n",
                median(controlsRatios));
    if (splash)
        std::printf("median time ratio of the window before its first screen (the start-up splash) to the controls "
                    "window: %.2fx (for reference: what every first screen starts from)\n",
                    median(splashToControls));
    std::printf("median peak memory: bare %.1f MB, controls %.1f MB (%+.1f MB), app %.1f MB\n", median(bareMb),
                median(controlsMb), median(controlsMb) - median(bareMb), median(appMb));
    std::printf("median extra peak memory app - bare: %+.1f MB (goal <= +%.0f MB) %s\n", extra, kMemoryTargetMb,
                memOk ? "MET" : "MISSED");
    std::printf("goals: %d of 2 met\n", int(timeOk) + int(memOk));
    return timeOk && memOk ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    bool child = false, signedIn = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        child = child || a == "--app";
        signedIn = signedIn || a == "--signed-in";
    }
    return child ? runApp(argc, argv, signedIn) : runDriver(argc, argv);
}
