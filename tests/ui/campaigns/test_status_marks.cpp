// What the status marks draw in the real root window: the colour and text of a recent voice
// campaign's pill and of a history row's badge, status by status. The two lists read "ringing"
// differently, and letter case counts in one only.
#include "support/item_scan.h"
#include "support/routed_window.h"

#include <QQuickStyle>
#include <QTest>

namespace {
// The text and colour of the first shown label inside the first shown item that `is`:
// "Completed #10B981".
QString drawn(QQuickItem *page, const std::function<bool(QQuickItem *)> &is)
{
    // The result stays empty until a match is found; once it is filled, every later visit in both
    // walks returns without doing anything, so only the first matching item and its first labelled
    // child count.
    QString out;
    scan::walk(page, [&](QQuickItem *i) {
        // An item is considered only when it passes the caller's test and is visible; its own
        // properties are never read here, only those of its children.
        if (!out.isEmpty() || !is(i) || !i->isVisible())
            return;
        scan::walk(i, [&](QQuickItem *child) {
            const QVariant text = child->property("text");
            const QVariant color = child->property("color");
            // A child qualifies only if it carries both a text and a colour property; excluding
            // the matched item itself keeps a pill's own background colour out of the result. The
            // colour name is upper-cased so "#10b981" compares equal to "#10B981".
            if (out.isEmpty() && child != i && text.isValid() && color.isValid())
                out = text.toString() + QLatin1Char(' ') + color.value<QColor>().name().toUpper();
        });
    });
    return out;
}

// Every request without its own route gets an empty "data" array, so the page's other fetches
// settle with nothing to show.
void serveNothingElse(TestScope &t)
{
    t.service.setFallback([](const ServiceDouble::Request &) {
        return ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{}}});
    });
}
} // namespace

class StatusMarksTest : public QObject
{
    Q_OBJECT

private slots:
    // The style is set once, before any window is built for the rows.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void recentCampaignPill_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("pill");
        QTest::newRow("completed") << "completed" << "Completed #10B981";
        QTest::newRow("scheduled") << "scheduled" << "Scheduled #F59E0B";
        QTest::newRow("queued") << "queued" << "Scheduled #F59E0B";
        QTest::newRow("ringing is in progress") << "ringing" << "In progress #6366F1";
        QTest::newRow("in progress") << "in_progress" << "In progress #6366F1";
        QTest::newRow("failed") << "failed" << "Failed #F43F5E";
        QTest::newRow("no answer") << "no_answer" << "Failed #F43F5E";
        // Capital "C" is not matched: the pill falls back to grey and shows the status text as
        // given.
        QTest::newRow("letter case counts") << "Completed" << "Completed #64748B";
        QTest::newRow("other") << "busy" << "busy #64748B";
        // An empty status reads "Pending", not an empty label.
        QTest::newRow("empty") << "" << "Pending #64748B";
    }
    void recentCampaignPill()
    {
        QFETCH(QString, status);
        TestScope t;
        serveNothingElse(t);
        // The recent list holds a single row, so the first pill found belongs to this row's
        // status.
        t.service.onJson("GET", "/voice/recent",
                         QJsonObject{{"data", QJsonArray{QJsonObject{{"title", "T"}, {"to", "+1555"}, {"status", status}}}}});
        t.signIn();
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/voice"), QStringLiteral("voiceCallsScreen")));
        const auto pill = [](QQuickItem *i) { return i->objectName() == QLatin1String("campaignPill"); };
        // The list arrives after the page opens, so this polls until a pill has been drawn before
        // comparing.
        QTRY_VERIFY(!drawn(w.ui.page(), pill).isEmpty());
        QTEST(drawn(w.ui.page(), pill), "pill");
    }

    void historyBadge_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("badge");
        QTest::newRow("delivered") << "delivered" << "delivered #10B981";
        // Unlike the campaign pill, the badge keeps the given letter case and still matches
        // "delivered" to green.
        QTest::newRow("letter case is kept") << "Delivered" << "Delivered #10B981";
        // Here "ringing" is a waiting (amber) state, while the campaign pill shows it as "In
        // progress".
        QTest::newRow("ringing waits") << "ringing" << "ringing #F59E0B";
        QTest::newRow("queued") << "queued" << "queued #F59E0B";
        QTest::newRow("failed") << "failed" << "failed #F43F5E";
        QTest::newRow("no answer in capitals") << "NO_ANSWER" << "NO_ANSWER #F43F5E";
        QTest::newRow("cancelled") << "cancelled" << "cancelled #F43F5E";
        // Only the spelling with two l's is red; "canceled" falls to grey.
        QTest::newRow("canceled with one l") << "canceled" << "canceled #64748B";
    }
    void historyBadge()
    {
        QFETCH(QString, status);
        TestScope t;
        serveNothingElse(t);
        t.service.onJson("GET", "/sms/history", QJsonObject{{"data", QJsonArray{QJsonObject{{"to", "+1555"}, {"status", status}}}}});
        t.signIn();
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/sms-history"), QStringLiteral("smsHistoryScreen")));
        // The badge is matched by its QML type rather than by an object name.
        const auto badge = [](QQuickItem *i) { return scan::isType(i, "StatusBadge"); };
        QTRY_VERIFY(!drawn(w.ui.page(), badge).isEmpty());
        QTEST(drawn(w.ui.page(), badge), "badge");
    }
};

QTEST_MAIN(StatusMarksTest)
#include "test_status_marks.moc"
