// Work handed to a worker thread: its result reaches the caller moved, never copied (a copy
// left behind would be freed on the caller's thread), what it throws reaches the caller, and
// what it captured is freed on the worker.
#include "core/off_thread.h"
#include "support/sync_await.h"

#include <QCoroTask>
#include <QTest>
#include <QThread>
#include <atomic>
#include <stdexcept>

namespace {
// Counts its copies, and remembers the thread each instance was destroyed on.
struct Tracked
{
    static inline std::atomic<int> copies{0};
    static inline std::atomic<QThread *> lastFreedOn{nullptr};
    int value = 0;
    bool live = true;
    explicit Tracked(int v) : value(v) {}
    Tracked(const Tracked &other) : value(other.value) { ++copies; }
    Tracked(Tracked &&other) noexcept : value(other.value) { other.live = false; }
    Tracked &operator=(const Tracked &other)
    {
        value = other.value;
        ++copies;
        return *this;
    }
    Tracked &operator=(Tracked &&other) noexcept
    {
        value = other.value;
        other.live = false;
        return *this;
    }
    ~Tracked()
    {
        if (live)
            lastFreedOn = QThread::currentThread();
    }
};

} // namespace

class OffThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void resultIsMovedNotCopied()
    {
        Tracked::copies = 0;
        QThread *ranOn = nullptr;
        {
            const Tracked got = syncAwait(offThread([&ranOn] {
                ranOn = QThread::currentThread();
                return Tracked(42);
            }));
            QCOMPARE(got.value, 42);
            QVERIFY(ranOn != QThread::currentThread());
        }
        QCOMPARE(Tracked::copies.load(), 0);
    }

    void capturedValueIsFreedOnTheWorker()
    {
        Tracked::lastFreedOn = nullptr;
        Tracked held(7);
        const int seen = syncAwait(offThread([held = std::move(held)] { return held.value; }));
        QCOMPARE(seen, 7);
        QVERIFY(Tracked::lastFreedOn.load() != nullptr);
        QVERIFY(Tracked::lastFreedOn.load() != QThread::currentThread());
    }

    void freedOffThreadWhenLastHolder()
    {
        Tracked::lastFreedOn = nullptr;
        auto shared = std::make_shared<Tracked>(1);
        freeOffThread(std::move(shared));
        QTRY_VERIFY(Tracked::lastFreedOn.load() != nullptr);
        QVERIFY(Tracked::lastFreedOn.load() != QThread::currentThread());
    }

    void failureReachesTheCaller_data()
    {
        QTest::addColumn<bool>("withResult");
        QTest::newRow("with a result") << true;
        QTest::newRow("without") << false;
    }
    void failureReachesTheCaller()
    {
        QFETCH(bool, withResult);
        QString what;
        try {
            if (withResult)
                (void)syncAwait(offThread([]() -> int { throw std::runtime_error("broken"); }));
            else
                syncAwait(offThread([] { throw std::runtime_error("broken"); }));
        } catch (const std::runtime_error &e) {
            what = QString::fromLatin1(e.what());
        }
        QCOMPARE(what, QStringLiteral("broken"));
    }

    // Started without anyone awaiting it, the work still runs to its end.
    void unawaitedWorkRuns()
    {
        std::atomic<bool> done{false};
        offThread([&done] { done = true; });
        QTRY_VERIFY(done.load());
    }
};

QTEST_GUILESS_MAIN(OffThreadTest)
#include "test_off_thread.moc"
