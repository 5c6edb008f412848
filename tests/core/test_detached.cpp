#include "core/detached.h"
#include "core/feedback.h"
#include "core/network/api_error.h"

#include <QCoroTimer>
#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {
enum class Throw { Nothing, ApiWithMessage, ApiWithoutBody, Shape, Refused, Runtime, Int };

QStringList s_lines;
QtMessageHandler s_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category).startsWith("orvinta."))
        s_lines << QString::fromLatin1(context.category) + QStringLiteral(" ") + message;
    else if (s_previous)
        s_previous(type, context, message);
}
} // namespace

// Something that starts actions: it counts the starts, and a started action fails after one
// turn of the event loop without touching its owner again.
// Actions that got past their first suspension, wherever their owner went.
int s_resumed = 0;

class Owner : public QObject
{
    Q_OBJECT
public:
    int started = 0;

    QCoro::Task<> act(Throw what)
    {
        ++started;
        co_await QCoro::sleepFor(1ms);
        ++s_resumed;
        switch (what) {
        case Throw::Nothing:
            co_return;
        case Throw::ApiWithMessage:
            throw ApiError(ApiError::Kind::Http, 422,
                           QJsonObject{{QStringLiteral("message"), QStringLiteral("Name is taken.")},
                                       {QStringLiteral("token"), QStringLiteral("tok-SECRET")}},
                           QStringLiteral("password=hunter2"));
        case Throw::ApiWithoutBody:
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

    QCoro::Task<qint64> count() const
    {
        co_await QCoro::sleepFor(1ms);
        throw ShapeError(QStringLiteral("no count"));
    }
};

class DetachedTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("orvinta.*.debug=true"));
        s_previous = qInstallMessageHandler(capture);
    }
    void cleanupTestCase() { qInstallMessageHandler(s_previous); }
    void init()
    {
        s_lines.clear();
        s_resumed = 0;
    }

    void failures_data()
    {
        QTest::addColumn<Throw>("what");
        QTest::addColumn<bool>("ownerGone");
        QTest::addColumn<bool>("routeLeft");
        QTest::addColumn<QString>("bodyKey");
        QTest::addColumn<QString>("snack");   // "" = none
        QTest::addColumn<QString>("logLine"); // "" = none

        const QString fallback = QStringLiteral("Could not save.");
        QTest::newRow("success") << Throw::Nothing << false << false << QString() << "" << "";
        QTest::newRow("api error, fixed text") << Throw::ApiWithMessage << false << false << QString() << fallback
                                               << "orvinta.account save: HTTP 422";
        QTest::newRow("api error, body key") << Throw::ApiWithMessage << false << false << "message"
                                             << "Name is taken." << "orvinta.account save: HTTP 422";
        QTest::newRow("api error, key absent") << Throw::ApiWithoutBody << false << false << "message" << fallback
                                               << "orvinta.account save: request timed out";
        QTest::newRow("shape error") << Throw::Shape << false << false << "message" << fallback
                                     << "orvinta.account save: reply shape: The reply has no `data` object.";
        QTest::newRow("refused request") << Throw::Refused << false << false << QString() << fallback
                                         << "orvinta.account save: request refused: The record has no valid id.";
        QTest::newRow("owner gone") << Throw::ApiWithMessage << true << false << QString() << ""
                                    << "orvinta.account save: HTTP 422";
        QTest::newRow("route left") << Throw::Shape << false << true << QString() << ""
                                    << "orvinta.account save: reply shape: The reply has no `data` object.";
        QTest::newRow("other exception: logged only") << Throw::Runtime << false << false << QString() << ""
                                                      << "broken rule";
        QTest::newRow("not an exception class") << Throw::Int << false << false << QString() << ""
                                                << "orvinta.account save: unknown exception";
    }
    void failures()
    {
        QFETCH(Throw, what);
        QFETCH(bool, ownerGone);
        QFETCH(bool, routeLeft);
        QFETCH(QString, bodyKey);
        QFETCH(QString, snack);
        QFETCH(QString, logLine);

        Feedback feedback;
        QSignalSpy snacks(&feedback, &Feedback::snackRequested);
        auto owner = std::make_unique<Owner>();
        bool current = true;
        Detached(lcAccount(), "save", owner.get())
            .whileCurrent([&current] { return current; })
            .snack(&feedback, QStringLiteral("Could not save."), bodyKey)
            .start(&Owner::act, what);
        QCOMPARE(owner->started, 1);
        if (ownerGone)
            owner.reset();
        if (routeLeft)
            current = false;

        // A loaded machine may resume the action late: wait for it, then for what its end posts.
        QTRY_COMPARE(s_resumed, 1);
        QTest::qWait(30);
        if (snack.isEmpty()) {
            QCOMPARE(snacks.count(), 0);
        } else {
            QCOMPARE(snacks.count(), 1);
            QCOMPARE(snacks.first().first().toString(), snack);
        }
        if (logLine.isEmpty()) {
            QVERIFY2(s_lines.isEmpty(), qPrintable(s_lines.join(u'\n')));
        } else {
            QVERIFY2(!s_lines.isEmpty() && s_lines.first().contains(logLine), qPrintable(s_lines.join(u'\n')));
        }
        // The reply body and the request's detail never reach a log line.
        for (const QString &line : std::as_const(s_lines)) {
            QVERIFY(!line.contains(QLatin1String("SECRET")));
            QVERIFY(!line.contains(QLatin1String("hunter2")));
            QVERIFY(!line.contains(QLatin1String("Name is taken")));
        }
    }

    void ownerGoneBeforeStartRunsNothing()
    {
        Feedback feedback;
        QSignalSpy snacks(&feedback, &Feedback::snackRequested);
        QPointer<Owner> owner = new Owner;
        delete owner.data();
        Detached(lcAccount(), "save", owner.data()).snack(&feedback, QStringLiteral("x")).start(&Owner::act, Throw::Shape);
        QTest::qWait(20);
        QCOMPARE(snacks.count(), 0);
    }

    void taskForms()
    {
        // A running task of another value type, from a const method; no snack was asked for.
        Owner owner;
        Detached(lcContacts(), "count", &owner).start(&Owner::count);
        Detached(lcContacts(), "count again", &owner).start(owner.count());
        QTRY_COMPARE(s_lines.size(), 2);
        QVERIFY(s_lines.at(0).startsWith(QLatin1String("orvinta.contacts count: reply shape")));
        QVERIFY(s_lines.at(1).startsWith(QLatin1String("orvinta.contacts count again: reply shape")));
    }

    void quietByDefault()
    {
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!lcAccount().isDebugEnabled());
        QVERIFY(!lcNetwork().isDebugEnabled());
        QVERIFY(lcAccount().isWarningEnabled());
        QLoggingCategory::setFilterRules(QStringLiteral("orvinta.*.debug=true"));
        QVERIFY(lcAccount().isDebugEnabled());
    }
};

QTEST_GUILESS_MAIN(DetachedTest)
#include "test_detached.moc"
