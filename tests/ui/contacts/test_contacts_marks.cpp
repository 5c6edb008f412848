// The contacts list in the real root window: each row's consent dot and source badge, and each
// group header's tag, show the colour of the tone their state gives them; a name that fits shows
// whole; a long book makes only the rows in sight; a row button's tip.
#include "support/item_scan.h"
#include "support/routed_window.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>
#include <cmath>

namespace {
QJsonObject rec(qint64 id, const QString &name, const QJsonValue &source, const QJsonValue &consent, const QString &tag)
{
    QJsonObject o{{"id", id}, {"name", name}, {"phone", QStringLiteral("+1555000%1").arg(id)}, {"tags", QJsonArray{tag}}};
    if (!source.isUndefined())
        o.insert("source", source);
    if (!consent.isUndefined())
        o.insert("consent", consent);
    return o;
}

// The shown rows (or headers) by their name (or tag): the colours they draw.
QHash<QString, QStringList> shown(QQuickItem *rows, const char *key, QList<const char *> colors)
{
    QHash<QString, QStringList> out;
    scan::walk(rows, [&](QQuickItem *i) {
        if (!scan::isType(i, "ContactRow") || !i->isVisible())
            return;
        if (i->property("kind").toString() != (QByteArray(key) == "tag" ? "header" : "row"))
            return;
        QStringList c;
        for (const char *p : colors)
            c << i->property(p).value<QColor>().name().toUpper();
        out.insert(i->property(key).toString(), c);
    });
    return out;
}

// The book the service lists; every other list it is asked for is empty.
void serveBook(TestScope &t, const QJsonArray &book)
{
    t.service.onJson("GET", "/contacts", QJsonObject{{"data", book}});
    t.service.setFallback([](const ServiceDouble::Request &) {
        return ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{}}});
    });
}
} // namespace

class ContactsMarksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void marksShowTheirColours()
    {
        TestScope t;
        t.signIn();
        serveBook(t, QJsonArray{rec(1, "Ann", "device", "opted_in", "clients"), rec(2, "Ben", "import", "opted_out", "Partners"),
                                rec(3, "Cy", QJsonValue::Undefined, QJsonValue::Undefined, "friends"),
                                rec(4, "Dee", "manual", "unknown", "VIP")});

        WarningCatcher catcher;
        RoutedWindow w;
        QVERIFY2(w.open(t, QStringLiteral("/contacts"), QStringLiteral("contactsScreen")),
                 qPrintable(catcher.warnings().join('\n')));
        const WindowDriver &ui = w.ui;
        // Tall enough for the groups view's eight lines: rows are made only where the page shows them.
        ui.window->resize(1280, 1400);
        QQuickItem *rows = nullptr;
        QVERIFY(spinUntil([&] {
            rows = ui.item(QStringLiteral("contactsRows"));
            return rows && rows->isVisible() && shown(rows, "name", {}).size() == 4;
        }));

        // Consent dot, then source badge.
        const QHash<QString, QStringList> contactRows = shown(rows, "name", {"consentColor", "sourceColor"});
        QCOMPARE(contactRows.value("Ann"), (QStringList{"#10B981", "#6366F1"}));
        QCOMPARE(contactRows.value("Ben"), (QStringList{"#F43F5E", "#10B981"}));
        QCOMPARE(contactRows.value("Cy"), (QStringList{"#F59E0B", "#8B5CF6"}));
        QCOMPARE(contactRows.value("Dee"), (QStringList{"#F59E0B", "#8B5CF6"}));

        QVERIFY(ui.tap(QStringLiteral("tabGroups")));
        QVERIFY(spinUntil([&] { return shown(rows, "tag", {}).size() == 4; }));
        const QHash<QString, QStringList> headers = shown(rows, "tag", {"tagColor"});
        QCOMPARE(headers.value("clients"), QStringList{"#6366F1"});
        QCOMPARE(headers.value("Partners"), QStringList{"#22D3EE"});
        QCOMPARE(headers.value("friends"), QStringList{"#8B5CF6"});
        QCOMPARE(headers.value("VIP"), QStringList{"#F59E0B"});
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // A name with room to spare shows whole, the star just after it, and the row's texts and
    // badge stand at whole pixels. Names of many widths: a name cut to the pixel below its own
    // width is elided though it fits.
    void aNameThatFitsShowsWhole()
    {
        const QStringList names{"Dan Carter", "Grace O.", "Grace Owusu", "Amara Nwosu", "Daniel Carter", "Lena Fischer",
                                "Samuel Kiptoo", "Priya Raman", "+15550001111", "Jo", "Wei Zhang", "Émile Ørsted"};
        TestScope t;
        t.signIn();
        QJsonArray data;
        for (int i = 0; i < names.size(); ++i) {
            QJsonObject r = rec(i + 1, names.at(i), "import", "opted_in", "x");
            r.insert("favorite", i % 2 == 1);
            data.append(r);
        }
        serveBook(t, data);
        WarningCatcher catcher;
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/contacts"), QStringLiteral("contactsScreen")));
        const WindowDriver &ui = w.ui;
        ui.window->resize(1280, 1400);
        QList<QQuickItem *> shownNames;
        auto gather = [&] {
            shownNames.clear();
            if (QQuickItem *rows = ui.item(QStringLiteral("contactsRows")))
                scan::walk(rows, [&](QQuickItem *i) {
                    if (i->objectName() == QLatin1String("contactName") && i->isVisible())
                        shownNames << i;
                });
            return shownNames.size() == names.size();
        };
        QVERIFY(spinUntil(gather));
        QTest::qWait(100);
        QStringList faults;
        for (QQuickItem *name : std::as_const(shownNames)) {
            const QString text = name->property("text").toString();
            if (name->property("truncated").toBool())
                faults << text + QStringLiteral(": elided, though the row has room");
            const QRectF at = scan::sceneRect(name);
            if (at.top() != std::round(at.top()) || at.left() != std::round(at.left()))
                faults << text + QStringLiteral(": stands between pixels");
            QQuickItem *row = name;
            while (row && !scan::isType(row, "ContactRow"))
                row = row->parentItem();
            if (!row || !row->property("favorite").toBool())
                continue;
            scan::walk(row, [&](QQuickItem *i) {
                if (i->isVisible() && i->property("name").toString() == QLatin1String("star")) {
                    const double gap = scan::sceneRect(i).left() - at.right();
                    if (gap < 3 || gap > 5)
                        faults << text + QStringLiteral(": the star stands %1 px after the name").arg(gap);
                }
            });
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // A long book makes only the rows the page shows, at the top and wherever the page is scrolled.
    void aLongBookMakesOnlyTheRowsInSight()
    {
        TestScope t;
        t.signIn();
        QJsonArray many;
        for (int i = 0; i < 2000; ++i)
            many.append(rec(i + 1, QStringLiteral("Contact %1").arg(i, 4, 10, QLatin1Char('0')), "manual", "opted_in", "x"));
        serveBook(t, many);
        WarningCatcher catcher;
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/contacts"), QStringLiteral("contactsScreen")));
        const WindowDriver &ui = w.ui;
        QQuickItem *rows = nullptr;
        QQuickItem *page = ui.item(QStringLiteral("contactsPage"));
        QVERIFY(page);
        // The rows made, and those of them that lie in the page's view.
        auto made = [&](int *inSight) {
            int n = 0;
            *inSight = 0;
            const QRectF view = scan::sceneRect(page);
            scan::walk(rows, [&](QQuickItem *i) {
                if (!scan::isType(i, "ContactRow") || !i->isVisible())
                    return;
                ++n;
                if (scan::sceneRect(i).intersects(view))
                    ++*inSight;
            });
            return n;
        };
        int inSight = 0;
        QVERIFY(spinUntil([&] {
            rows = ui.item(QStringLiteral("contactsRows"));
            return rows && rows->isVisible() && rows->property("count").toInt() == 2000 && made(&inSight) > 0;
        }));
        // A page of rows, the two it cuts, and the current row wherever it lies.
        const int most = int(page->height() / 68) + 3;
        for (const double y : {0.0, 40000.0, 90000.0}) {
            page->setProperty("contentY", y);
            QVERIFY(spinUntil([&] { return made(&inSight) > 0 && inSight > 0; }));
            QTest::qWait(50);
            const int n = made(&inSight);
            QVERIFY2(n <= most, qPrintable(QStringLiteral("%1 rows made at %2, at most %3 show").arg(n).arg(y).arg(most)));
            QVERIFY2(n - inSight <= 2, qPrintable(QStringLiteral("%1 of %2 rows out of sight at %3").arg(n - inSight).arg(n).arg(y)));
        }
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // Pointing at a row's call or message button shows its tip, for that row's contact.
    void rowButtonsShowTheirTipOnHover_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tip");
        QTest::newRow("call") << "callButton" << "Call Ann";
        QTest::newRow("message") << "messageButton" << "Message Ann";
    }
    void rowButtonsShowTheirTipOnHover()
    {
        QFETCH(QString, button);
        QFETCH(QString, tip);
        TestScope t;
        t.signIn();
        serveBook(t, QJsonArray{rec(1, "Ann", "device", "opted_in", "clients"), rec(2, "Ben", "import", "opted_out", "Partners")});
        // The offscreen platform has no pointer hover; controls made now follow it as a desktop does.
        const bool hoverWas = QGuiApplication::styleHints()->useHoverEffects();
        QGuiApplication::styleHints()->setUseHoverEffects(true);
        auto restore = qScopeGuard([hoverWas] { QGuiApplication::styleHints()->setUseHoverEffects(hoverWas); });
        WarningCatcher catcher;
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/contacts"), QStringLiteral("contactsScreen")));
        const WindowDriver &ui = w.ui;
        // Ann's row: the first in name order.
        QQuickItem *target = nullptr;
        QVERIFY(spinUntil([&] {
            QQuickItem *rows = ui.item(QStringLiteral("contactsRows"));
            target = nullptr;
            if (rows)
                scan::walk(rows, [&](QQuickItem *i) {
                    if (!target && i->objectName() == button && i->isVisible() && i->property("label").toString() == tip)
                        target = i;
                });
            return target != nullptr;
        }));
        auto tipShown = [&] {
            bool found = false;
            scan::walk(ui.window->contentItem(), [&](QQuickItem *i) {
                found = found || (i->inherits("QQuickText") && i->isVisible() && i->property("text").toString() == tip);
            });
            return found;
        };
        QTest::qWait(400); // the rows' entrance is over
        QVERIFY(!tipShown());
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseMove(ui.window, at);
        QVERIFY(spinUntil(tipShown));
        QTest::mouseMove(ui.window, QPoint(2, ui.window->height() - 2));
        QVERIFY(spinUntil([&] { return !tipShown(); }));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

QTEST_MAIN(ContactsMarksTest)
#include "test_contacts_marks.moc"
