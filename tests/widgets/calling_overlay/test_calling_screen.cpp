// The live call view's state machine over real HTTP, with timers the test ticks by hand.
#include "widgets/calling_overlay/calling_screen.h"

#include "support/test_scope.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A CallTimer that never fires by itself. start records the interval and callback and marks the
// timer active. The test calls fire to run one tick, which does nothing before any start or after
// stop has cleared active, so a stopped timer can be fired to prove that nothing follows.
struct ManualTimer : CallTimer
{
    std::function<void()> tick;
    int interval = 0;
    bool active = false;
    void start(int ms, std::function<void()> t) override
    {
        interval = ms;
        tick = std::move(t);
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void fire()
    {
        if (active && tick)
            tick();
    }
};

// The status path for call 7, the id that make passes to CallingScreenState. Polls GET this path,
// and hangup POSTs to it with "/hangup" appended.
const QString kPath = QStringLiteral("/voice/calls/7");

// Builds a poll reply body. A null status leaves the "status" key out, so statusBody(nullptr) is
// an empty object; duration_sec is added only when a duration is given.
QJsonObject statusBody(const char *status, std::optional<double> duration = std::nullopt)
{
    QJsonObject o;
    if (status)
        o.insert(QStringLiteral("status"), QString::fromLatin1(status));
    if (duration)
        o.insert(QStringLiteral("duration_sec"), *duration);
    return o;
}

} // namespace

class CallingScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestScope> t;
    QList<ManualTimer *> timers; // [0] poll, [1] clock, owned by the state

    // Each timer the state asks for is recorded in creation order; timers is cleared first so
    // indexes restart for every new state. The raw pointers are valid only while the returned
    // state lives, since it owns the timers.
    std::unique_ptr<CallingScreenState> make(QString callerId = QStringLiteral("+15550100"))
    {
        timers.clear();
        auto factory = [this] {
            auto timer = std::make_unique<ManualTimer>();
            timers << timer.get();
            return std::unique_ptr<CallTimer>(std::move(timer));
        };
        return std::make_unique<CallingScreenState>(t->session(), 7, callerId, QStringLiteral("+15551234567"), factory);
    }
    // value() returns null instead of asserting when that timer does not exist yet. For example,
    // clock() is null until the state creates its second timer, which the clock test checks before
    // using it.
    ManualTimer *poll() { return timers.value(0); }
    ManualTimer *clock() { return timers.value(1); }
    // Counts GET requests the service double received on kPath, so a poll counts as soon as it is
    // sent, whether or not it was answered.
    int polls() { return int(t->service.requestsTo("GET", kPath).size()); }

private slots:
    // Each test function gets a fresh, signed-in scope, so stubs and request logs never carry
    // over; cleanup destroys the scope, along with any state still alive.
    void init()
    {
        t = std::make_unique<TestScope>();
        t->signIn();
    }
    void cleanup() { t.reset(); }

    // Minutes are neither capped at 59 nor wrapped into hours: 6000 s is exactly 100 minutes,
    // shown as "100:00".
    void mmss_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("65") << qint64(65) << "01:05";
        QTest::newRow("59") << qint64(59) << "00:59";
        QTest::newRow("6000") << qint64(6000) << "100:00";
    }
    void mmss()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(calling::mmss(seconds), text);
    }

    // The reply never arrives, so the second and third polls show that a tick does not wait for
    // the previous request. The status stays at its starting "queued".
    void firstPollAtOnceThenEveryTickWithoutWaiting()
    {
        t->service.on("GET", kPath, ServiceDouble::Reply::hang());
        auto s = make();
        s->start();
        QVERIFY(spinUntil([&] { return polls() == 1; }));
        QCOMPARE(poll()->interval, 2000);
        QVERIFY(poll()->active);
        // Nothing has answered, yet every tick sends another poll.
        poll()->fire();
        poll()->fire();
        QVERIFY(spinUntil([&] { return polls() == 3; }));
        QCOMPARE(s->status(), QStringLiteral("queued"));
        QCOMPARE(s->statusLabel(), QStringLiteral("Calling…"));
    }

    // Only "canceled" with one l counts as an end; "cancelled" is treated like an unknown status
    // and keeps "Calling…". Every ending except completed is marked as ending badly.
    void statuses_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("badly");
        QTest::newRow("no status") << statusBody(nullptr) << false << "Calling…" << false;
        QTest::newRow("queued") << statusBody("queued") << false << "Calling…" << false;
        QTest::newRow("ringing") << statusBody("ringing") << false << "Ringing…" << false;
        QTest::newRow("in progress") << statusBody("in_progress") << false << "In call" << false;
        QTest::newRow("cancelled, two l's") << statusBody("cancelled") << false << "Calling…" << false;
        QTest::newRow("canceled") << statusBody("canceled") << true << "Ended" << true;
        QTest::newRow("completed") << statusBody("completed") << true << "Call ended" << false;
        QTest::newRow("no answer") << statusBody("no_answer") << true << "No answer" << true;
        QTest::newRow("busy") << statusBody("busy") << true << "Busy" << true;
        QTest::newRow("failed") << statusBody("failed") << true << "Call failed" << true;
    }
    void statuses()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, ended);
        QFETCH(QString, label);
        QFETCH(bool, badly);
        t->service.onJson("GET", kPath, reply);
        auto s = make();
        QSignalSpy applied(s.get(), &CallingScreenState::changed);
        s->start();
        // Waits for the single poll's reply to be applied before reading the state.
        QVERIFY(applied.wait());
        QCOMPARE(s->statusLabel(), label);
        QCOMPARE(s->ended(), ended);
        QCOMPARE(s->endedBadly(), badly);
        QCOMPARE(poll()->active, !ended);
        if (ended) {
            // No more polls once ended.
            poll()->fire();
            // Gives any stray request time to reach the service double before counting.
            QTest::qWait(50);
            QCOMPARE(polls(), 1);
        }
    }

    // 59.9 s comes out as 00:59, so the duration is truncated, not rounded. The clock never
    // started, because no in_progress reply came before completed.
    void ringingToCompletedShowsNoClockThenTheDuration()
    {
        t->service.onJson("GET", kPath, statusBody("ringing"));
        auto s = make();
        s->start();
        QVERIFY(spinUntil([&] { return s->status() == QLatin1String("ringing"); }));
        QCOMPARE(s->clockText(), QString());
        t->service.onJson("GET", kPath, statusBody("completed", 59.9));
        poll()->fire();
        QVERIFY(spinUntil([&] { return s->ended(); }));
        QVERIFY(!s->clockStarted());
        QCOMPARE(s->clockText(), QStringLiteral("00:59"));
        QCOMPARE(s->statusLabel(), QStringLiteral("Call ended"));
    }

    void clockRunsFromTheFirstInProgressUntilTheEnd()
    {
        t->service.onJson("GET", kPath, statusBody("in_progress"));
        auto s = make();
        s->start();
        QVERIFY(spinUntil([&] { return s->live(); }));
        QVERIFY(clock());
        QCOMPARE(clock()->interval, 1000);
        QCOMPARE(s->clockText(), QStringLiteral("00:00"));
        // Each manual tick adds one second: 65 ticks give 01:05.
        for (int i = 0; i < 65; ++i)
            clock()->fire();
        QCOMPARE(s->clockText(), QStringLiteral("01:05"));
        // A later in_progress reply does not restart it.
        poll()->fire();
        QTest::qWait(50);
        // Still two timers, so the repeated in_progress reply created no new clock.
        QCOMPARE(timers.size(), 2);
        QCOMPARE(s->elapsed(), 65);
        // Ended without a duration: no clock line.
        t->service.onJson("GET", kPath, statusBody("failed"));
        poll()->fire();
        QVERIFY(spinUntil([&] { return s->ended(); }));
        QVERIFY(!clock()->active);
        QCOMPARE(s->clockText(), QString());
    }

    // The hangup reply is delayed 100 ms, so the second press arrives while the first request is
    // still open; only one POST, with an empty body, goes out. hangingUp stays true after the end.
    void hangupWhileRinging()
    {
        t->service.onJson("GET", kPath, statusBody("ringing"));
        t->service.on("POST", kPath + QStringLiteral("/hangup"),
                      ServiceDouble::Reply::json(QJsonObject{{"message", "Call ended."}}).after(100));
        auto s = make();
        s->start();
        QVERIFY(spinUntil([&] { return s->status() == QLatin1String("ringing"); }));
        s->hangup();
        QVERIFY(s->hangingUp());
        s->hangup(); // a second press is ignored
        QVERIFY(spinUntil([&] { return s->ended(); }));
        QCOMPARE(t->service.requestsTo("POST", kPath + QStringLiteral("/hangup")).size(), 1);
        QCOMPARE(t->service.requestsTo("POST", kPath + QStringLiteral("/hangup")).first().body, QByteArray());
        QCOMPARE(s->statusLabel(), QStringLiteral("Ended"));
        QVERIFY(s->endedBadly());
        QVERIFY(s->hangingUp());
        QVERIFY(!poll()->active);
    }

    // Both endpoints answer 500. Polling carries on with the status at "queued", and hangupAsync
    // still ends the call as "Ended". An empty caller id gives an empty caller line.
    void failedHangupAndFailedPollsAreSilent()
    {
        t->service.onJson("GET", kPath, QJsonObject{{"message", "boom"}}, 500);
        t->service.onJson("POST", kPath + QStringLiteral("/hangup"), QJsonObject{{"message", "no"}}, 500);
        auto s = make(QString());
        s->start();
        QVERIFY(spinUntil([&] { return polls() == 1; }));
        QTest::qWait(50);
        QVERIFY(poll()->active);
        QCOMPARE(s->status(), QStringLiteral("queued"));
        QCOMPARE(s->callerLine(), QString());
        syncAwait(s->hangupAsync());
        QVERIFY(s->ended());
        QCOMPARE(s->statusLabel(), QStringLiteral("Ended"));
    }

    void lateReplyAfterTheEndChangesNothing()
    {
        // Poll 1 is slow and says in_progress; poll 2 answers completed first.
        t->service.once("GET", kPath, ServiceDouble::Reply::json(statusBody("in_progress")).after(300));
        t->service.onJson("GET", kPath, statusBody("completed", 12));
        auto s = make();
        s->start();
        QVERIFY(spinUntil([&] { return polls() == 1; }));
        poll()->fire();
        QVERIFY(spinUntil([&] { return s->ended(); }));
        // 450 ms outlasts the first reply's 300 ms delay, so the in_progress reply arrives after
        // the end; the checks show it changed neither the status nor the clock.
        QTest::qWait(450);
        QCOMPARE(s->status(), QStringLiteral("completed"));
        QVERIFY(!s->clockStarted());
        QCOMPARE(s->clockText(), QStringLiteral("00:12"));
    }

    // Same timing as above, but the newer reply is ringing: the older in_progress reply, arriving
    // later, is dropped, so the status stays ringing and the clock never starts.
    void olderReplyBehindANewerOneIsDropped()
    {
        t->service.once("GET", kPath, ServiceDouble::Reply::json(statusBody("in_progress")).after(300));
        t->service.onJson("GET", kPath, statusBody("ringing"));
        auto s = make();
        s->start();
        QVERIFY(spinUntil([&] { return polls() == 1; }));
        poll()->fire();
        QVERIFY(spinUntil([&] { return s->status() == QLatin1String("ringing"); }));
        QTest::qWait(450);
        QCOMPARE(s->status(), QStringLiteral("ringing"));
        QVERIFY(!s->clockStarted());
    }

    void callerLine()
    {
        auto s = make(QStringLiteral("+15550100"));
        // Two spaces separate the label from the number.
        QCOMPARE(s->callerLine(), QStringLiteral("Caller ID  +15550100"));
    }

    void disposedViewStopsAndIgnoresReplies()
    {
        // Delaying the reply by 100 ms lets dispose run between the send and the answer; the 250
        // ms wait lets the completed reply arrive, and it is ignored.
        t->service.on("GET", kPath, ServiceDouble::Reply::json(statusBody("completed")).after(100));
        auto s = make();
        s->start();
        QVERIFY(spinUntil([&] { return polls() == 1; }));
        s->dispose();
        QVERIFY(!poll()->active);
        QTest::qWait(250);
        QVERIFY(!s->ended());
        QCOMPARE(s->status(), QStringLiteral("queued"));
    }
};

// No window is shown here, so a core application is enough.
QTEST_GUILESS_MAIN(CallingScreenTest)
#include "test_calling_screen.moc"
