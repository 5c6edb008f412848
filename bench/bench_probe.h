#pragma once

// Shared by the benchmark's child processes: notes when a window first swaps a frame and,
// after a short settle, prints one line "first_frame_ms=<ms> cpu_ms=<ms> peak_rss_kb=<kB>" and quits.

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#include <psapi.h>
#endif

namespace bench {

// steady_clock is system-wide (CLOCK_MONOTONIC, QueryPerformanceCounter), so a parent's reading
// taken before it starts the child can be compared with the child's.
inline qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// CPU time of the whole process (all threads) so far; less swayed by a busy machine than wall time.
inline double cpuMs()
{
#if defined(Q_OS_UNIX)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
#elif defined(Q_OS_WIN)
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](FILETIME t) { return ((qint64(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
#else
    return -1;
#endif
}

inline qint64 peakRssKb()
{
#if defined(Q_OS_LINUX)
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
#endif
#if defined(Q_OS_UNIX)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#if defined(Q_OS_MACOS)
    return usage.ru_maxrss / 1024; // bytes there
#else
    return usage.ru_maxrss;
#endif
#elif defined(Q_OS_WIN)
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return qint64(counters.PeakWorkingSetSize / 1024);
#else
    return -1;
#endif
}

// The parent's clock reading, passed as "--t0 <ns>"; the child's own start when absent.
inline qint64 startNs(const QStringList &args)
{
    const qsizetype i = args.indexOf(QStringLiteral("--t0"));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toLongLong() : nowNs();
}

// The settle lets work that the first screen starts right away count towards the peak.
inline void reportFirstFrame(QQuickWindow *window, qint64 t0, int settleMs = 500)
{
    static std::atomic<qint64> swappedAt{0};
    // frameSwapped comes from the render thread with the threaded render loop.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [t0, settleMs] {
        qint64 none = 0;
        if (!swappedAt.compare_exchange_strong(none, nowNs()))
            return;
        const double ms = double(swappedAt.load() - t0) / 1e6;
        const double cpu = cpuMs();
        QMetaObject::invokeMethod(qApp, [ms, cpu, settleMs] {
            QTimer::singleShot(settleMs, qApp, [ms, cpu] {
                std::printf("first_frame_ms=%.2f cpu_ms=%.2f peak_rss_kb=%lld\n", ms, cpu,
                            static_cast<long long>(peakRssKb()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    QTimer::singleShot(30000, qApp, [] {
        std::printf("error=no frame within 30 s\n");
        std::fflush(stdout);
        QCoreApplication::exit(3);
    });
}

} // namespace bench
