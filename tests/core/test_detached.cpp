/*
 * Exercises Detached, which starts a coroutine action for an owner object and handles its end:
 * clearing an optional busy mark, logging a failure to a category and, when asked, posting a snack
 * through Feedback. A message handler installed in initTestCase keeps only lines from the app's
 * own log categories, and init clears them and s_resumed before each test. Owner's counters show
 * whether a start ran and whether the action got past its first wait. QTEST_MAIN gives a GUI
 * application, which the style hints need.
 */
#include "core/detached.h"
#include "core/feedback.h"
#include "core/network/api_error.h"
#include "core/router/router.h"
#include "support/test_scope.h"

#include <QCoroTimer>
#include <QGuiApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {
// What act throws once it resumes; Int throws a plain int so the path for non-exception types is
// reached.
enum class Throw { Nothing, ApiWithMessage, ApiWithoutBody, Shape, Refused, Runtime, Int };

struct Line
{
    QtMsgType type;
    QString text;
};
// Lines caught by capture since the last init; tests check their order, type and text.
QList<Line> s_lines;
// The handler installed before capture: lines from other categories go to it, and cleanupTestCase
// puts it back.
QtMessageHandler s_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only categories whose name starts with the app's prefix are kept, stored as the category
    // name, one space, then the message; the rest pass on unchanged.
    if (QByteArray(context.category).startsWith("orvinta."))
        s_lines << Line{type, QString::fromLatin1(context.category) + QStringLiteral(" ") + message};
    else if (s_previous)
        s_previous(type, context, message);
}

// All caught lines in one newline-joined string, printed when a log check fails.
QString joined()
{
    QStringList out;
    for (const Line &l : std::as_const(s_lines))
        out << l.text;
    return out.join(u'\n');
}
} // namespace

// Actions that got past their first suspension, wherever their owner went.
int s_resumed = 0;

// Something that starts actions: it counts the starts and its busy mark's changes; a started
// action ends after one short wait, failing as asked, without touching its owner again.
class Owner : public QObject
{
    Q_OBJECT
public:
    // Raised before any suspension, so it already reads 1 when start() returns.
    int started = 0;
    // Every setBusy value, in call order.
    QList<bool> busyMarks;
    bool busy() const { return m_busy; }
    void setBusy(bool on)
    {
        m_busy = on;
        busyMarks << on;
    }

    QCoro::Task<> act(Throw what)
    {
        ++started;
        co_await QCoro::sleepFor(1ms);
        ++s_resumed;
        switch (what) {
        case Throw::Nothing:
            co_return;
        case Throw::ApiWithMessage:
            // A 422 whose body holds a message and a token field, plus a detail string; the
            // failures test checks that none of the three ever reaches a log line.
            throw ApiError(ApiError::Kind::Http, 422,
                           QJsonObject{{QStringLiteral("message"), QStringLiteral("Name is taken.")},
                                       {QStringLiteral("token"), QStringLiteral("tok-SECRET")}},
                           QStringLiteral("password=hunter2"));
        case Throw::ApiWithoutBody:
            // No status and a null body, so a body key finds nothing and the snack falls back to
            // the fixed text.
            throw ApiError(ApiError::Kind::Timeout, std::nullopt, QJsonValue());
        case Throw::Shape:
            throw ShapeError(QStringLiteral("The reply has no `data` object."));
        case Throw::Refused:
            throw RequestError(QStringLiteral("The record has no valid id."));
        case Throw::Runtime:
            throw std::runtime_error("broken rule");
        case Throw::Int:
            throw 7;
        }
    }

    QCoro::Task<> hold(int ms)
    {
        ++started;
        co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
        ++s_resumed;
    }

    // A client-side check that fails: it ends before anything is awaited.
    QCoro::Task<> refuse()
    {
        ++started;
        co_return;
    }

    // A const coroutine with a non-void result, used to check that start accepts such methods as
    // well as already-created tasks.
    QCoro::Task<qint64> count() const
    {
        co_await QCoro::sleepFor(1ms);
        throw ShapeError(QStringLiteral("no count"));
    }

private:
    bool m_busy = false;
};

class DetachedTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Debug output of the app's categories is switched on, because known failures are logged
        // at debug.
        QLoggingCategory::setFilterRules(QStringLiteral("orvinta.*.debug=true"));
        s_previous = qInstallMessageHandler(capture);
        // Runs once for the whole run, before any action is started.
        Detached::watchPresses();
    }
    void cleanupTestCase() { qInstallMessageHandler(s_previous); }
    void init()
    {
        s_lines.clear();
        s_resumed = 0;
        // Each test starts from a 400 ms double-click interval; presses and the busy test lower it
        // for themselves.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    }

    void failures_data()
    {
        QTest::addColumn<Throw>("what");
        QTest::addColumn<bool>("ownerGone");
        QTest::addColumn<bool>("pageLeft");
        QTest::addColumn<QString>("bodyKey");
        QTest::addColumn<QString>("snack");   // "" = none
        QTest::addColumn<QString>("logLine"); // "" = none
        QTest::addColumn<bool>("warning");    // the line is a warning, not a debug line

        const QString fallback = QStringLiteral("Could not save.");
        QTest::newRow("success") << Throw::Nothing << false << false << QString() << "" << "" << false;
        QTest::newRow("api error, fixed text") << Throw::ApiWithMessage << false << false << QString() << fallback
                                               << "orvinta.account save: HTTP 422" << false;
        QTest::newRow("api error, body key") << Throw::ApiWithMessage << false << false << "message"
                                             << "Name is taken." << "orvinta.account save: HTTP 422" << false;
        QTest::newRow("api error, key absent") << Throw::ApiWithoutBody << false << false << "message" << fallback
                                               << "orvinta.account save: request timed out" << false;
        QTest::newRow("shape error") << Throw::Shape << false << false << "message" << fallback
                                     << "orvinta.account save: reply shape: The reply has no `data` object." << false;
        QTest::newRow("refused request") << Throw::Refused << false << false << QString() << fallback
                                         << "orvinta.account save: request refused: The record has no valid id." << false;
        QTest::newRow("owner gone") << Throw::ApiWithMessage << true << false << QString() << ""
                                    << "orvinta.account save: HTTP 422" << false;
        QTest::newRow("page left") << Throw::Shape << false << true << QString() << ""
                                   << "orvinta.account save: reply shape: The reply has no `data` object." << false;
        QTest::newRow("unexpected exception: a warning") << Throw::Runtime << false << false << QString() << fallback
                                                         << "orvinta.account save: " << true;
        QTest::newRow("not an exception class: a warning") << Throw::Int << false << false << QString() << fallback
                                                           << "orvinta.account save: unknown exception" << true;
        QTest::newRow("unexpected, page left: still a warning") << Throw::Runtime << false << true << QString() << ""
                                                                << "broken rule" << true;
    }
    void failures()
    {
        QFETCH(Throw, what);
        QFETCH(bool, ownerGone);
        QFETCH(bool, pageLeft);
        QFETCH(QString, bodyKey);
        QFETCH(QString, snack);
        QFETCH(QString, logLine);
        QFETCH(bool, warning);

        TestScope t;
        // Starting on /login makes a later move to /register a change of page, which the pageLeft
        // rows rely on.
        t.scope->router()->go(QStringLiteral("/login"));
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/login"));
        QSignalSpy snacks(t.scope->feedback(), &Feedback::snackRequested);
        auto owner = std::make_unique<Owner>();
        Detached(lcAccount(), "save", owner.get())
            .busy(&Owner::busy, &Owner::setBusy)
            .snack(t.scope->feedback(), QStringLiteral("Could not save."), bodyKey)
            .start(&Owner::act, what);
        // The action runs up to its first wait inside start(), so it has started and the mark is
        // on before start() returns.
        QCOMPARE(owner->started, 1);
        QCOMPARE(owner->busyMarks, QList<bool>{true});
        // The owner is deleted while the action waits: the action still ends and logs, but no
        // snack is posted.
        if (ownerGone)
            owner.reset();
        if (pageLeft)
            t.scope->router()->go(QStringLiteral("/register"));

        // A loaded machine may resume the action late: wait for it, then for what its end posts.
        QTRY_COMPARE(s_resumed, 1);
        // Clearing the mark, the snack and the log line may come after the resume, so they are
        // checked after a further 30 ms.
        QTest::qWait(30);
        if (owner) // the busy mark is cleared, failed or not, page left or not
            QCOMPARE(owner->busyMarks, (QList<bool>{true, false}));
        if (snack.isEmpty()) {
            QCOMPARE(snacks.count(), 0);
        } else {
            QCOMPARE(snacks.count(), 1);
            // The snack's first argument is its text: the fixed fallback, or the body's value
            // under bodyKey when that value is present.
            QCOMPARE(snacks.first().first().toString(), snack);
        }
        if (logLine.isEmpty()) {
            QVERIFY2(s_lines.isEmpty(), qPrintable(joined()));
        } else {
            QVERIFY2(!s_lines.isEmpty() && s_lines.first().text.contains(logLine), qPrintable(joined()));
            // Known error kinds log at debug; a std::runtime_error or a thrown int logs a warning,
            // whether or not the page was left.
            QCOMPARE(s_lines.first().type, warning ? QtWarningMsg : QtDebugMsg);
        }
        // The reply body and the request's detail never reach a log line.
        for (const Line &line : std::as_const(s_lines)) {
            QVERIFY(!line.text.contains(QLatin1String("SECRET")));
            QVERIFY(!line.text.contains(QLatin1String("hunter2")));
            QVERIFY(!line.text.contains(QLatin1String("Name is taken")));
        }
    }

    // One press, one request: what a second start does, by when its press comes (the events' own
    // times, as the platform judges a double click) and how the first went.
    void presses_data()
    {
        QTest::addColumn<bool>("firstRefused"); // the first ended at once: a client-side check failed
        QTest::addColumn<bool>("waitForFirst");  // the first has finished before the second
        QTest::addColumn<int>("gapMs");          // between the two presses' events
        QTest::addColumn<bool>("sameButton");    // a second action given the first one's key
        QTest::addColumn<bool>("pointer");       // the starts come from pointer presses, not calls or keys
        QTest::addColumn<int>("started");

        QTest::newRow("second within the interval, first running") << false << false << 60 << false << true << 1;
        QTest::newRow("second within the interval, first finished") << false << true << 60 << false << true << 1;
        QTest::newRow("second after the interval") << false << true << 250 << false << true << 2;
        QTest::newRow("first sent nothing") << true << true << 60 << false << true << 2;
        QTest::newRow("the button's next action within the interval") << false << true << 60 << true << true << 1;
        QTest::newRow("calls or keys, not pointer presses") << false << true << 60 << false << false << 2;
    }
    void presses()
    {
        QFETCH(bool, firstRefused);
        QFETCH(bool, waitForFirst);
        QFETCH(int, gapMs);
        QFETCH(bool, sameButton);
        QFETCH(bool, pointer);
        QFETCH(int, started);

        // With 200 ms, a 60 ms gap counts as the same press repeated and a 250 ms gap as two
        // presses.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(200);
        QObject button;
        // The event a click delivers; an action started while it is delivered is a press.
        static quint64 at = 0;
        // at is static, so each data row's timestamps start 10000 ms after the previous row's and
        // never fall near them.
        at += 10000;
        const auto press = [&](int afterMs) {
            at += afterMs;
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            release.setTimestamp(at);
            QKeyEvent key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            // With pointer false a key release is sent instead, and the second start then runs, as
            // the "calls or keys" row expects.
            QCoreApplication::sendEvent(&button, pointer ? static_cast<QEvent *>(&release) : &key);
        };
        Owner owner;
        press(0);
        if (firstRefused)
            Detached(lcAccount(), "send", &owner).start(&Owner::refuse);
        else
            Detached(lcAccount(), "send", &owner).start(&Owner::act, Throw::Nothing);
        // refuse never increments s_resumed, so waiting for it there would time out.
        if (waitForFirst && !firstRefused)
            QTRY_COMPARE(s_resumed, 1);
        else
            QCoreApplication::processEvents(); // the first press has been delivered
        press(gapMs);
        if (sameButton)
            Detached(lcAccount(), "verify", &owner).button("send").start(&Owner::act, Throw::Nothing);
        else
            Detached(lcAccount(), "send", &owner).start(&Owner::act, Throw::Nothing);
        QCOMPARE(owner.started, started);
        // Each started act resumes once; a refused first never suspends, so it adds a start but no
        // resume, for example 2 started and 1 resumed.
        QTRY_COMPARE(s_resumed, firstRefused ? started - 1 : started);
    }

    void busyMarkRefusesAStartWhileItIsOn()
    {
        // Past the interval, a start while the mark is on still does nothing; without a mark
        // (the wallet's own buttons) it starts another request.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
        Owner marked, unmarked;
        for (int i = 0; i < 2; ++i) {
            Detached(lcAccount(), "send", &marked).busy(&Owner::busy, &Owner::setBusy).start(&Owner::hold, 300);
            Detached(lcAccount(), "send", &unmarked).start(&Owner::hold, 300);
            QTest::qWait(5);
        }
        // The marked owner's second start finds busy() true while the 300 ms hold runs and is
        // dropped; the unmarked owner starts twice, so three holds resume in all.
        QCOMPARE(marked.started, 1);
        QCOMPARE(unmarked.started, 2);
        QTRY_COMPARE(s_resumed, 3);
    }

    void repeatableWorkIsNotAPress()
    {
        Owner owner;
        // repeatable() lifts the repeat-press rule, so two immediate starts under one name both
        // run.
        Detached(lcAccount(), "load", &owner).repeatable().start(&Owner::act, Throw::Nothing);
        Detached(lcAccount(), "load", &owner).repeatable().start(&Owner::act, Throw::Nothing);
        QCOMPARE(owner.started, 2);
        QTRY_COMPARE(s_resumed, 2);
    }

    void ownerGoneBeforeStartRunsNothing()
    {
        Feedback feedback;
        QSignalSpy snacks(&feedback, &Feedback::snackRequested);
        QPointer<Owner> owner = new Owner;
        delete owner.data();
        // The QPointer is null after the delete, so start gets a null owner and runs nothing,
        // posting no snack although snack() was set.
        Detached(lcAccount(), "save", owner.data()).snack(&feedback, QStringLiteral("x")).start(&Owner::act, Throw::Shape);
        QTest::qWait(20);
        QCOMPARE(snacks.count(), 0);
    }

    void taskForms()
    {
        // A running task of another value type, from a const method; no snack was asked for.
        Owner owner;
        Detached(lcContacts(), "count", &owner).start(&Owner::count);
        // The member-function form and an already-created task both start; with no snack() set,
        // each failure only logs, one debug line per action name.
        Detached(lcContacts(), "count again", &owner).start(owner.count());
        QTRY_COMPARE(s_lines.size(), 2);
        QVERIFY(s_lines.at(0).text.startsWith(QLatin1String("orvinta.contacts count: reply shape")));
        QVERIFY(s_lines.at(1).text.startsWith(QLatin1String("orvinta.contacts count again: reply shape")));
    }

    void quietByDefault()
    {
        // Empty rules bring back the default levels: debug off, warnings on for each listed
        // category.
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!lcAccount().isDebugEnabled());
        QVERIFY(!lcNetwork().isDebugEnabled());
        for (const QLoggingCategory *c : {&lcAccount(), &lcAuth(), &lcCampaigns(), &lcContacts(), &lcHome(), &lcFrame(),
                                          &lcWidgets(), &lcCore()})
            QVERIFY(c->isWarningEnabled());
        // The debug rule is put back so the logging state matches what initTestCase set.
        QLoggingCategory::setFilterRules(QStringLiteral("orvinta.*.debug=true"));
        QVERIFY(lcAccount().isDebugEnabled());
    }
};

QTEST_MAIN(DetachedTest)
#include "test_detached.moc"
