// The history kit's rules: the status colours, the formatters, the stagger cap, and the page
// state over a real provider (loading, failed, empty, rows, refresh, detail sheet).
#include "widgets/history_kit/history_kit.h"

#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/sheets.h"
#include "support/test_scope.h"
#include "support/local_zone.h"
#include "support/sheet_answers.h"

#include <QSignalSpy>
#include <QTest>
#include <ctime>
#include <optional>

namespace {
// A page over the SMS history list with a trivial row builder.
class TestPage : public HistoryPageState
{
public:
    TestPage()
    {
        // The row builder turns each item's "to" into the title, with "none" when it is missing or
        // unreadable, and "status" into the status; its second detail has an empty value so the
        // tests can see how an empty value is shown.
        configure({QStringLiteral("T"), QStringLiteral("S"), scope()->providers()->smsHistoryProvider(),
                   [](const QJsonObject &item) {
                       history::Row r;
                       r.title = history::textOr(item.value(QStringLiteral("to")), QStringLiteral("none"));
                       r.status = history::textOr(item.value(QStringLiteral("status")), QString());
                       r.details = {{QStringLiteral("To"), r.title}, {QStringLiteral("Empty"), QString()}};
                       return r;
                   },
                   QStringLiteral("Nothing"), QStringLiteral("sms")});
    }
};

QJsonObject withData(const QJsonValue &data)
{
    // Wraps a value under "data", the shape every list reply in these tests is given in.
    return QJsonObject{{QStringLiteral("data"), data}};
}
} // namespace

class HistoryKitTest : public QObject
{
    Q_OBJECT
    std::optional<LocalZone> m_zone; // the zone of the running test

private slots:
    // Each test starts in UTC; cleanup destroys the LocalZone after each test.
    void init() { m_zone.emplace("UTC"); }
    void cleanup() { m_zone.reset(); }

    void statusTones_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("tone");
        // The tones are named by their colours, so each block of rows below reads as one colour.
        const int green = tone::Positive, amber = tone::Caution, rose = tone::Negative, slate = tone::Neutral;
        // Upper- and mixed-case variants such as "DELIVERED", "In_Progress" and "No_Answer" land
        // in the same tone, so the match ignores case.
        for (const char *s : {"delivered", "sent", "completed", "ready", "done", "DELIVERED"})
            QTest::newRow(s) << s << green;
        for (const char *s : {"queued", "scheduled", "pending", "processing", "in_progress", "ringing", "claimed",
                              "In_Progress"})
            QTest::newRow(s) << s << amber;
        for (const char *s : {"failed", "undelivered", "no_answer", "busy", "rejected", "cancelled", "No_Answer"})
            QTest::newRow(s) << s << rose;
        // Exact values only: one l, a space instead of the underscore, padding, nothing.
        for (const char *s : {"canceled", "in progress", " sent", "", "unknown"})
            QTest::newRow(qPrintable(QStringLiteral("slate '%1'").arg(QLatin1String(s)))) << s << slate;
    }
    void statusTones()
    {
        QFETCH(QString, status);
        // The tone is cast to int so it compares against the int column.
        QTEST(int(history::statusTone(status)), "tone");
    }

    void fmtDuration_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << QJsonValue() << "\u2014";
        QTest::newRow("zero") << QJsonValue(0) << "\u2014";
        // Anything under one second, absent, negative, non-numeric or out of range shows an em
        // dash instead of "0s".
        QTest::newRow("fraction below 1") << QJsonValue(0.9) << "\u2014";
        QTest::newRow("negative") << QJsonValue(-5) << "\u2014";
        QTest::newRow("1") << QJsonValue(1) << "1s";
        QTest::newRow("45") << QJsonValue(45) << "45s";
        QTest::newRow("59") << QJsonValue(59) << "59s";
        // Seconds are truncated, not rounded: 59.9 gives "59s", and 75 gives 1 minute and 75 − 60
        // = 15 seconds.
        QTest::newRow("59.9 truncated") << QJsonValue(59.9) << "59s";
        QTest::newRow("60") << QJsonValue(60) << "1m 0s";
        QTest::newRow("75") << QJsonValue(75) << "1m 15s";
        // Minutes are never folded into hours: 3600 seconds shows as "60m 0s".
        QTest::newRow("3600 has no hours") << QJsonValue(3600) << "60m 0s";
        QTest::newRow("text") << QJsonValue(QStringLiteral("75")) << "1m 15s";
        // Numeric text is read only when it is a whole number: "75" gives "1m 15s", while "1.5"
        // gives a dash.
        QTest::newRow("decimal text") << QJsonValue(QStringLiteral("1.5")) << "\u2014";
        QTest::newRow("words") << QJsonValue(QStringLiteral("long")) << "\u2014";
        QTest::newRow("bool") << QJsonValue(true) << "\u2014";
        QTest::newRow("out of range") << QJsonValue(1e300) << "\u2014";
    }
    void fmtDuration()
    {
        QFETCH(QJsonValue, value);
        QTEST(history::fmtDuration(value), "text");
    }

    void fmtSize_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << QJsonValue() << "\u2014";
        QTest::newRow("zero") << QJsonValue(0) << "\u2014";
        QTest::newRow("negative") << QJsonValue(-1) << "\u2014";
        QTest::newRow("1") << QJsonValue(1) << "1 B";
        // Below 1024 the size is whole bytes with the fraction dropped, so 1023.9 shows as 1023 B.
        QTest::newRow("1023") << QJsonValue(1023) << "1023 B";
        QTest::newRow("1023.9 whole part") << QJsonValue(1023.9) << "1023 B";
        QTest::newRow("1024") << QJsonValue(1024) << "1 KB";
        // Kilobytes are rounded: 1536 / 1024 = 1.5 rounds to 2 KB, and 498000 / 1024 ≈ 486.3 gives
        // 486 KB.
        QTest::newRow("1536 rounds up") << QJsonValue(1536) << "2 KB";
        // 1048575 / 1024 ≈ 1023.999 rounds to 1024 KB without switching to MB; MB starts only at
        // 1048576, with one decimal, so 5767168 / 1048576 gives 5.5 MB.
        QTest::newRow("just under a MB") << QJsonValue(1048575) << "1024 KB";
        QTest::newRow("1048576") << QJsonValue(1048576) << "1.0 MB";
        QTest::newRow("498000") << QJsonValue(498000) << "486 KB";
        QTest::newRow("5.5 MB") << QJsonValue(5767168) << "5.5 MB";
        QTest::newRow("text") << QJsonValue(QStringLiteral("1536")) << "2 KB";
        // Unlike the duration formatter, decimal text is accepted here: "512.5" gives 512 B.
        QTest::newRow("decimal text") << QJsonValue(QStringLiteral("512.5")) << "512 B";
        QTest::newRow("words") << QJsonValue(QStringLiteral("big")) << "\u2014";
    }
    void fmtSize()
    {
        QFETCH(QJsonValue, value);
        QTEST(history::_fmtSize(value), "text");
    }

    void fmtWhen_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        // Paris is UTC+1 in early March, so 09:07Z shows as 10:07 AM.
        QTest::newRow("Z in UTC+1") << QJsonValue(QStringLiteral("2026-03-05T09:07:00Z")) << QByteArray("Europe/Paris")
                                    << "Mar 5, 10:07 AM";
        // A time without an offset is read as local wall time and shown unchanged, even in
        // Kolkata.
        QTest::newRow("no offset is wall-clock") << QJsonValue(QStringLiteral("2026-03-05T09:07:00"))
                                                 << QByteArray("Asia/Kolkata") << "Mar 5, 9:07 AM";
        // 23:30 at −05:00 is 04:30 UTC on the next day, so the date rolls over to Jan 1.
        QTest::newRow("offset") << QJsonValue(QStringLiteral("2026-12-31T23:30:00-05:00")) << QByteArray("UTC")
                                << "Jan 1, 4:30 AM";
        // The 12-hour clock shows hour 0 as 12 AM and hour 12 as 12 PM, with fractional seconds
        // ignored.
        QTest::newRow("midnight is 12 AM") << QJsonValue(QStringLiteral("2026-07-04T00:05:00Z")) << QByteArray("UTC")
                                           << "Jul 4, 12:05 AM";
        QTest::newRow("noon is 12 PM") << QJsonValue(QStringLiteral("2026-07-04T12:00:00.000Z")) << QByteArray("UTC")
                                       << "Jul 4, 12:00 PM";
        // Missing, null, unreadable or numeric values give an empty string, not the em dash used
        // by the other formatters.
        QTest::newRow("absent") << QJsonValue() << QByteArray("UTC") << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QByteArray("UTC") << "";
        QTest::newRow("unreadable") << QJsonValue(QStringLiteral("yesterday")) << QByteArray("UTC") << "";
        QTest::newRow("number") << QJsonValue(1700000000) << QByteArray("UTC") << "";
    }
    void fmtWhen()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QByteArray, zone);
        // The row's zone is set by a scoped LocalZone for this call only, on top of the UTC one
        // from init.
        const LocalZone inZone(zone.constData());
        QTEST(history::fmtWhen(value), "text");
    }

    void staggerIsCapped_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delay");
        QTest::newRow("first") << 0 << 0;
        // The delay grows by 35 ms per index: index 10 gives 350, index 12 reaches the 420 cap,
        // index 300 stays at 420, and a negative index gives 0.
        QTest::newRow("second") << 1 << 35;
        QTest::newRow("tenth") << 10 << 350;
        QTest::newRow("twelfth reaches the cap") << 12 << 420;
        QTest::newRow("row 300") << 300 << 420;
        QTest::newRow("negative") << -3 << 0;
    }
    void staggerIsCapped()
    {
        QFETCH(int, index);
        QTEST(history::staggerDelay(index), "delay");
    }

    void detailProps()
    {
        // An empty detail value becomes an em dash, and the status comes from the optional:
        // nullopt gives an empty string.
        const QVariantMap props = history::detailProps({{"A", "1"}, {"B", ""}}, "sms", tone::Positive, "Title", QString("sent"));
        QCOMPARE(props.value("title").toString(), QStringLiteral("Title"));
        QCOMPARE(props.value("status").toString(), QStringLiteral("sent"));
        QCOMPARE(props.value("tone").toInt(), int(tone::Positive));
        const QVariantList rows = props.value("rows").toList();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toMap().value("value").toString(), QStringLiteral("1"));
        QCOMPARE(rows.at(1).toMap().value("value").toString(), QStringLiteral("\u2014"));
        QCOMPARE(history::detailProps({}, "sms", tone::Positive, "T", std::nullopt).value("status").toString(), QString());
    }

    void pagePhases_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<listphase::Phase>("phase");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("rows in server order")
            << withData(QJsonArray{QJsonObject{{"to", "b"}}, QJsonObject{{"to", "a"}}}) << 200 << listphase::List
            << QStringList{"b", "a"};
        QTest::newRow("empty") << withData(QJsonArray{}) << 200 << listphase::Empty << QStringList{};
        // A reply without "data" counts as an empty list, but "data" that is an object rather than
        // an array is an error.
        QTest::newRow("no data is empty") << QJsonObject{} << 200 << listphase::Empty << QStringList{};
        QTest::newRow("item not an object uses defaults")
            << withData(QJsonArray{42, QJsonObject{{"to", "x"}}}) << 200 << listphase::List << QStringList{"none", "x"};
        QTest::newRow("server error") << QJsonObject{{"message", "down"}} << 500 << listphase::Error << QStringList{};
        QTest::newRow("data not a list") << withData(QJsonObject{}) << 200 << listphase::Error << QStringList{};
    }
    void pagePhases()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, status);
        TestScope t;
        t.service.onJson("GET", "/sms/history", reply, status);
        t.signIn();
        TestPage page;
        // Right after construction, before any event is processed, the page must report Loading.
        QCOMPARE(page.phase(), listphase::Loading);
        QVERIFY(spinUntil([&] { return page.phase() != listphase::Loading; }));
        QTEST(page.phase(), "phase");
        QStringList titles;
        for (const QVariant &r : page.rows())
            titles << r.toMap().value("title").toString();
        QTEST(titles, "titles");
    }

    // Refresh fetches again without dropping the rows; the same list replays no entrance.
    void refreshKeepsRows()
    {
        TestScope t;
        t.service.onJson("GET", "/sms/history", withData(QJsonArray{QJsonObject{{"to", "a"}}}));
        t.signIn();
        TestPage page;
        QVERIFY(spinUntil([&] { return page.phase() == listphase::List; }));
        // The spy is attached only after the first load, so it counts changes caused by the
        // refresh alone.
        QSignalSpy rowsChanged(&page, &HistoryPageState::rowsChanged);
        t.service.on("GET", "/sms/history",
                     ServiceDouble::Reply::json(withData(QJsonArray{QJsonObject{{"to", "a"}}})).after(80));
        page.refresh();
        QVERIFY(page.refreshing());
        QCOMPARE(page.phase(), listphase::List);
        QVERIFY(spinUntil([&] { return !page.refreshing(); }));
        QCOMPARE(t.service.requestsTo("GET", "/sms/history").size(), 2);
        // The refetched list is identical, so no rowsChanged is emitted and no entrance replays.
        QCOMPARE(rowsChanged.size(), 0);

        // A failed refetch shows the error state; the next refresh recovers.
        t.service.onJson("GET", "/sms/history", QJsonObject{}, 503);
        page.refresh();
        QVERIFY(spinUntil([&] { return page.phase() == listphase::Error; }));
        t.service.onJson("GET", "/sms/history", withData(QJsonArray{QJsonObject{{"to", "b"}}}));
        page.refresh();
        QVERIFY(spinUntil([&] {
            return !page.rows().isEmpty() && page.rows().first().toMap().value("title").toString() == QStringLiteral("b");
        }));
        QCOMPARE(page.phase(), listphase::List);
    }

    // Rows are built on a worker: the page shows "loading" until they are handed over, a page
    // left meanwhile takes nothing, and a second page over the same list builds its own rows.
    void rowsBuiltOffThePageArrive()
    {
        TestScope t;
        QJsonArray many;
        // Two thousand items make row building take long enough for a page to be destroyed while
        // its rows are still being built.
        for (int i = 0; i < 2000; ++i)
            many << QJsonObject{{"to", QString::number(i)}};
        t.service.onJson("GET", "/sms/history", withData(many));
        t.signIn();
        auto *provider = t.scope->providers()->smsHistoryProvider();
        // Holding a watch keeps the provider's value alive between the two pages, so the second
        // page reuses it and only one request is made.
        auto keep = provider->watch();
        {
            TestPage left;
            QVERIFY(spinUntil([&] { return provider->value().has_value(); }));
        } // gone while its rows may still be on their way
        TestPage page;
        // Until every row is handed over it shows "loading"; a worker that beat this thread may
        // have handed them over already.
        if (page.phase() != listphase::Loading)
            QCOMPARE(page.rowModel()->rowCount(), 2000);
        QVERIFY(spinUntil([&] { return page.phase() == listphase::List; }));
        QCOMPARE(page.rowModel()->rowCount(), 2000);
        // The last row, index 1999, has title "1999", so order is kept through the worker.
        QCOMPARE(page.rowModel()->data(page.rowModel()->index(1999), HistoryRowModel::TitleRole).toString(),
                 QStringLiteral("1999"));
        QCOMPARE(t.service.requestsTo("GET", "/sms/history").size(), 1);
    }

    // Watched while the page lives, dropped after, fetched again on the next visit.
    void providerLifetime()
    {
        TestScope t;
        t.service.onJson("GET", "/sms/history", withData(QJsonArray{}));
        t.signIn();
        auto *provider = t.scope->providers()->smsHistoryProvider();
        {
            TestPage page;
            QVERIFY(spinUntil([&] { return page.phase() == listphase::Empty; }));
        }
        // With no page left watching it, the provider falls back to Idle, and the next page's
        // watch triggers a second request.
        QVERIFY(spinUntil([&] { return provider->status() == AsyncProviderBase::Idle; }));
        TestPage again;
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/sms/history").size() == 2; }));
    }

    void openDetailShowsTheRow()
    {
        TestScope t;
        t.service.onJson("GET", "/sms/history", withData(QJsonArray{QJsonObject{{"to", "+1555"}, {"status", "sent"}}}));
        t.signIn();
        QVariantMap seen;
        // The sheet answer records the props it is given and returns an empty QVariant, so no real
        // sheet is shown.
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &props) {
            seen = props;
            return QVariant();
        };
        TestPage page;
        QVERIFY(spinUntil([&] { return page.phase() == listphase::List; }));
        // Requests are cleared here, so the zero count at the end shows that opening the detail
        // fetched nothing.
        t.service.clearRequests();
        syncAwait(page.openDetailAsync(0));
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown, QList{Sheets::Sheet::HistoryDetail});
        QCOMPARE(seen.value("title").toString(), QStringLiteral("+1555"));
        QCOMPARE(seen.value("status").toString(), QStringLiteral("sent"));
        // The second detail row, "Empty", reaches the sheet as an em dash.
        QCOMPARE(seen.value("rows").toList().at(1).toMap().value("value").toString(), QStringLiteral("\u2014"));
        // The sheet fetches nothing; an index out of range opens nothing.
        syncAwait(page.openDetailAsync(5));
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown.size(), 1);
        QTest::qWait(20);
        QCOMPARE(t.service.count(), 0);
    }
};

QTEST_MAIN(HistoryKitTest)
#include "test_history_kit.moc"
