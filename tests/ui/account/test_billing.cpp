/*
 * Tests the billing screen from its pure helpers up to the full window. Table-driven slots check
 * how billing::statusPill, shortDate, card and pdfFileName turn raw history entries into display
 * values. Slots that build a TestScope with a scripted ServiceDouble then drive BillingScreenState
 * through its loading, list, empty and error phases, refresh and PDF download. Each scenario
 * scripts /billing/history, signs in and routes through openBilling before it creates the screen
 * state, then waits for replies with spinUntil. The last slot loads the whole QML app to check tab
 * order, arrow-key movement and a click on a download button.
 */
#include "ui/account/billing_screen.h"

#include "core/feedback.h"
#include "core/network/session_notifier.h"
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "money_window.h"
#include "support/local_zone.h"
#include "support/tone_name.h"

#include <QJsonArray>
#include <QQuickStyle>
#include <QTest>

namespace {
// Scripts an empty notifications reply before signing in, then routes to /billing. Callers must
// script /billing/history first, because the screen state is built after this returns. A failing
// QCOMPARE here returns only from this helper, though the test is still marked failed.
void openBilling(TestScope &t)
{
    t.service.onJson("GET", "/notifications", QJsonObject{{"data", QJsonArray{}}});
    t.signIn();
    t.scope->router()->go(QStringLiteral("/billing"));
    QCOMPARE(t.scope->router()->path(), QStringLiteral("/billing"));
}

// Builds one history entry with a fixed description and amount. An undefined QJsonValue for no,
// status or date leaves that key out, which is how tests make entries with a missing field. For
// example, entry(2, "INV-7", "success") gives id 2, invoice_no INV-7, status success and the
// default date.
QJsonObject entry(int id, const QJsonValue &no, const QJsonValue &status, const QJsonValue &date = "2026-03-05T10:00:00Z")
{
    QJsonObject e{{"id", id}, {"description", "Wallet top-up"}, {"amount", "$10.00"}};
    if (!no.isUndefined())
        e.insert("invoice_no", no);
    if (!status.isUndefined())
        e.insert("status", status);
    if (!date.isUndefined())
        e.insert("date", date);
    return e;
}
} // namespace

// Each private slot is a test function, and a slot ending in _data supplies rows to the slot of
// the same name. m_utc is a LocalZone built with "UTC" that lives as long as the test object.
// card()'s expected Mar 5, 2026 matches the default 10:00Z timestamp read in UTC.
class BillingTest : public QObject
{
    Q_OBJECT
    const LocalZone m_utc{"UTC"};

private slots:
    // The Quick Controls style has to be set before the first QML control is created, so it is set
    // once before any slot runs.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Rows cover each known status and three unknown ones: an empty string, a missing value and a
    // capitalised Success. All three expect Failed with a Negative tone, so matching is
    // case-sensitive and an unknown status shows the failed pill.
    void pills_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::newRow("success") << QJsonValue("success") << "Paid" << "Positive";
        QTest::newRow("refunded") << QJsonValue("refunded") << "Refunded" << "Caution";
        QTest::newRow("pending") << QJsonValue("pending") << "Pending" << "Caution";
        QTest::newRow("chargeback") << QJsonValue("chargeback") << "Chargeback" << "Negative";
        QTest::newRow("failed") << QJsonValue("failed") << "Failed" << "Negative";
        QTest::newRow("empty") << QJsonValue("") << "Failed" << "Negative";
        QTest::newRow("absent") << QJsonValue() << "Failed" << "Negative";
        QTest::newRow("other case") << QJsonValue("Success") << "Failed" << "Negative";
    }
    void pills()
    {
        QFETCH(QJsonValue, status);
        // statusPill takes the bare QJsonValue, so the absent row passes an undefined value rather
        // than an entry without the key.
        const QVariantMap pill = billing::statusPill(status);
        QTEST(pill.value("label").toString(), "label");
        // The tone is stored as an int, and toneName turns it into a name so the rows compare
        // readable text.
        QTEST(toneName(pill.value("tone").toInt()), "tone"); // what the pill says
    }

    // The local day row is 03:00 UTC on Jan 1, which is still Dec 31 in New York (five hours
    // behind in winter). shortDate must therefore take the day in the local zone. Absent,
    // unparsable and numeric dates all give an empty string.
    void dates_data()
    {
        QTest::addColumn<QJsonValue>("date");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::newRow("utc") << QJsonValue("2026-03-05T10:00:00Z") << QByteArray("UTC") << "Mar 5, 2026";
        QTest::newRow("local day") << QJsonValue("2026-01-01T03:00:00Z") << QByteArray("America/New_York") << "Dec 31, 2025";
        QTest::newRow("absent") << QJsonValue() << QByteArray("UTC") << "";
        QTest::newRow("unreadable") << QJsonValue("last week") << QByteArray("UTC") << "";
        QTest::newRow("a number") << QJsonValue(20260305) << QByteArray("UTC") << "";
    }
    void dates()
    {
        QFETCH(QJsonValue, date);
        QFETCH(QByteArray, zone);
        // Held only for this row, and it must exist before shortDate runs.
        const LocalZone local(zone.constData());
        QTEST(billing::shortDate(date), "text");
    }

    // The first card has only an id and a numeric amount. Its title falls back to Invoice, the
    // number 1000 becomes the text 1000 with no currency formatting, a missing status reads
    // Failed, and a missing description or date gives an empty string.
    void cards()
    {
        const QVariantMap plain = billing::card(QJsonObject{{"id", 1}, {"amount", 1000}});
        QCOMPARE(plain.value("title").toString(), QStringLiteral("Invoice"));
        QCOMPARE(plain.value("description").toString(), QString());
        QCOMPARE(plain.value("amount").toString(), QStringLiteral("1000"));
        QCOMPARE(plain.value("status").toString(), QStringLiteral("Failed"));
        QCOMPARE(plain.value("date").toString(), QString());
        const QVariantMap full = billing::card(entry(2, "INV-7", "success"));
        QCOMPARE(full.value("title").toString(), QStringLiteral("INV-7"));
        QCOMPARE(full.value("description").toString(), QStringLiteral("Wallet top-up"));
        QCOMPARE(full.value("amount").toString(), QStringLiteral("$10.00"));
        QCOMPARE(full.value("status").toString(), QStringLiteral("Paid"));
        QCOMPARE(full.value("date").toString(), QStringLiteral("Mar 5, 2026"));
    }

    // The rows reduce an invoice number to a bare file name. Directory parts with either slash are
    // dropped (../../etc/passwd gives passwd), spaces become underscores, and : * ? < > | are
    // removed. Leading dots are stripped, and a name that ends up empty, such as "..", or is
    // missing falls back to invoice. A numeric invoice_no is written as digits.
    void fileNames_data()
    {
        QTest::addColumn<QJsonValue>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QJsonValue("INV-2026-0042") << "INV-2026-0042.pdf";
        QTest::newRow("absent") << QJsonValue() << "invoice.pdf";
        QTest::newRow("a number") << QJsonValue(42) << "42.pdf";
        QTest::newRow("climbs out") << QJsonValue("../../etc/passwd") << "passwd.pdf";
        QTest::newRow("windows path") << QJsonValue("C:\\Users\\x\\INV 1") << "INV_1.pdf";
        QTest::newRow("only dots") << QJsonValue("..") << "invoice.pdf";
        QTest::newRow("hidden file") << QJsonValue(".bashrc") << "bashrc.pdf";
        QTest::newRow("odd characters") << QJsonValue("INV:7*?<>|") << "INV7.pdf";
    }
    void fileNames()
    {
        QFETCH(QJsonValue, number);
        // Only the id is set, so the invoice number is the only input that varies between rows.
        QJsonObject e{{"id", 1}};
        if (!number.isUndefined())
            e.insert("invoice_no", number);
        QTEST(billing::pdfFileName(e), "name");
    }

    // A 200 reply gives List with one card per item, even an item that has only an id. An empty
    // array and a body without data both give Empty. A 500 gives Error with no cards.
    void states_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<listphase::Phase>("phase");
        QTest::addColumn<int>("cards");
        QTest::newRow("list") << 200 << QByteArray(R"({"data":[{"id":1,"status":"success"},{"id":2}]})") << listphase::List << 2;
        QTest::newRow("empty") << 200 << QByteArray(R"({"data":[]})") << listphase::Empty << 0;
        QTest::newRow("no data") << 200 << QByteArray(R"({})") << listphase::Empty << 0;
        QTest::newRow("failed") << 500 << QByteArray(R"({"message":"x"})") << listphase::Error << 0;
    }
    void states()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestScope t;
        // raw sends the row's bytes unchanged with the row's HTTP status, so partial bodies reach
        // the screen as written.
        t.service.on("GET", "/billing/history", ServiceDouble::Reply::raw(body, "application/json", status));
        openBilling(t);
        // The screen is built after openBilling and is checked in Loading before the event loop
        // runs, so fetching begins with construction.
        BillingScreenState screen;
        QCOMPARE(screen.phase(), listphase::Loading);
        QVERIFY(spinUntil([&] { return screen.phase() != listphase::Loading; }));
        QTEST(screen.phase(), "phase");
        QTEST(int(screen.cards().size()), "cards");
    }

    // Pulling down on the error notice fetches again; the entries shown stay while it runs.
    void refresh()
    {
        TestScope t;
        // once() answers only the first request with a 500, and later requests get the on() reply
        // delayed by 100 ms. The delay leaves time to inspect the screen while the second refresh
        // is still in flight.
        t.service.once("GET", "/billing/history", ServiceDouble::Reply::json(QJsonObject{{"message", "x"}}, 500));
        t.service.on("GET", "/billing/history",
                     ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{entry(1, "INV-1", "success")}}}).after(100));
        openBilling(t);
        BillingScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::Error; }));
        screen.refresh();
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        // This refresh starts while List is showing, so phase and the single card must stay as
        // they are until the delayed reply lands instead of dropping back to Loading.
        screen.refresh();
        QCOMPARE(screen.phase(), listphase::List);
        QCOMPARE(screen.cards().size(), 1);
        // Three requests: the first load and one per refresh call.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/billing/history").size() == 3; }));
    }

    // A numeric id, given as a number or as digit-only text, produces /billing/invoices/<id>/pdf.
    // A 500 from that path shows the failure snack. An id that is not a whole number, including
    // text with slashes, or a missing id sends no request and shows the same snack.
    void pdf_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("bytes") << QJsonValue(7) << 200 << "/billing/invoices/7/pdf" << QStringList{};
        QTest::newRow("numeric text id") << QJsonValue("8") << 200 << "/billing/invoices/8/pdf" << QStringList{};
        QTest::newRow("server failure") << QJsonValue(7) << 500 << "/billing/invoices/7/pdf"
                                        << QStringList{"Could not download invoice."};
        QTest::newRow("id not an integer") << QJsonValue("7/../../me") << 200 << ""
                                           << QStringList{"Could not download invoice."};
        QTest::newRow("no id") << QJsonValue() << 200 << "" << QStringList{"Could not download invoice."};
    }
    void pdf()
    {
        QFETCH(QJsonValue, id);
        QFETCH(int, status);
        QFETCH(QString, path);
        TestScope t;
        // Starts from a full entry and replaces or removes only the id, so the id is all that
        // differs between rows.
        QJsonObject e = entry(1, "INV-1", "success");
        if (id.isUndefined())
            e.remove("id");
        else
            e.insert("id", id);
        t.service.onJson("GET", "/billing/history", QJsonObject{{"data", QJsonArray{e}}});
        // Any path under /billing/invoices/ answers with PDF bytes at the row's status, and
        // everything else gets 404.
        t.service.setFallback([status](const ServiceDouble::Request &r) {
            if (r.path.startsWith(QLatin1String("/billing/invoices/")))
                return ServiceDouble::Reply::raw("%PDF-1.4 fake", "application/pdf", status);
            return ServiceDouble::Reply::json(QJsonObject{{"message", "not scripted"}}, 404);
        });
        openBilling(t);
        BillingScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        // Drops the earlier history and notifications requests so that only what the download
        // sends is collected below.
        t.service.clearRequests();
        syncAwait(screen.downloadPdfAsync(e));
        // Lets a snack posted after the download finishes arrive before t.snacks() is read.
        QTest::qWait(20);
        QStringList paths;
        for (const auto &r : t.service.requests())
            if (r.path.startsWith(QLatin1String("/billing/invoices/")))
                paths << r.path;
        QCOMPARE(paths, path.isEmpty() ? QStringList{} : QStringList{path});
        QTEST(t.snacks(), "shown");
        // A failed or refused download must leave the list as it was.
        QCOMPARE(screen.cards().size(), 1);
    }

    // The PDF reply fails and is delayed by 150 ms. The test routes to /wallet after the request
    // is sent and before the reply arrives, waits past the delay, and expects no failure snack
    // once the user has left billing.
    void pdfFailureAfterLeaving()
    {
        TestScope t;
        t.service.onJson("GET", "/billing/history", QJsonObject{{"data", QJsonArray{entry(3, "INV-3", "success")}}});
        t.service.on("GET", "/billing/invoices/3/pdf",
                     ServiceDouble::Reply::json(QJsonObject{{"message", "x"}}, 500).after(150));
        openBilling(t);
        BillingScreenState screen;
        QVERIFY(spinUntil([&] { return screen.phase() == listphase::List; }));
        // Takes the card index; index 0 is the only entry, whose id is 3.
        screen.downloadPdf(0);
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/billing/invoices/3/pdf").size() == 1; }));
        t.scope->router()->go(QStringLiteral("/wallet"));
        QTest::qWait(300);
        QVERIFY(t.snacks().isEmpty());
    }

    void inTheWindow()
    {
        TestScope t;
        // Turned on so that controls report the accessible names that tabNames reads below.
        QAccessible::setActive(true);
        t.service.onJson("GET", "/billing/history",
                         QJsonObject{{"data", QJsonArray{entry(1, "INV-1", "success"), entry(2, "INV-2", "pending")}}});
        t.signIn();
        QQmlEngine engine;
        auto root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(root);
        WindowDriver w{qobject_cast<QQuickWindow *>(root.get())};
        w.window->resize(1200, 900);
        t.scope->router()->go(QStringLiteral("/billing"));
        QVERIFY(w.settledOn(QStringLiteral("billingScreen")));
        // pdf1 is the second card's button, so once it exists both entries have been rendered.
        QVERIFY(spinUntil([&] { return moneywin::item(w.page(), "pdf1") != nullptr; }));
        // Focus starts on Refresh so that the tab chain is walked from there.
        w.item("refreshButton")->forceActiveFocus(Qt::TabFocusReason);
        const QStringList names = moneywin::tabNames(w.window, w.page());
        QVERIFY2(moneywin::inOrder(names, {"Refresh", "Invoices", "Download INV-1 as PDF", "Download INV-2 as PDF"}),
                 qPrintable(names.join(" | ")));
        // Down moves to the next invoice.
        moneywin::item(w.page(), "pdf0")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(w.window, Qt::Key_Down);
        QVERIFY(spinUntil([&] { return w.window->activeFocusItem()->objectName() == QStringLiteral("pdf1"); }));
        // Scripted only now, for the second entry's id, so nothing was served for this path before
        // the click.
        t.service.on("GET", "/billing/invoices/2/pdf", ServiceDouble::Reply::raw("%PDF", "application/pdf"));
        QVERIFY(w.clickItem(moneywin::item(w.page(), "pdf1")));
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/billing/invoices/2/pdf").size() == 1; }));
        QTest::qWait(30);
        // An empty snack list after the short wait means the click downloaded without a failure
        // notice.
        QVERIFY(t.snacks().isEmpty());
    }
};

QTEST_MAIN(BillingTest)
#include "test_billing.moc"
