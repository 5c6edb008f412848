// Every list row and card that holds a name and trailing controls, in the real root window at
// 360, 700 and 1280 px with a 140-character name: every control lies inside its card and the name
// is elided.
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/item_scan.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QMetaEnum>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {

// Starts with a name and appends the same phrase until the string is at least 140 characters long,
// then cuts it to exactly 140, so it may end mid-word. faultsIn searches for its first 40
// characters.
const QString kLong = [] {
    QString s = QStringLiteral("Annabelle Okonkwo-Lee ");
    while (s.size() < 140)
        s += QStringLiteral("Appointment reminder ");
    return s.left(140);
}();

// One list item that every list of the app reads its name from: names, titles, subjects and the
// reminder's message are long, the rest short and well formed.
QJsonObject item(int id)
{
    // Every GET that falls through to the fallback returns two of these, with ids 1 and 2, so each
    // list shows two rows whose name-like fields hold kLong.
    return QJsonObject{{"id", id},
                       {"name", kLong},
                       {"title", kLong},
                       {"subject", kLong},
                       {"message", kLong},
                       {"phone", "+12025550100"},
                       {"email", "ann@example.com"},
                       {"to", kLong}, // the title of call and SMS rows
                       {"to_number", "+12025550100"},
                       {"channel", "sms"},
                       {"status", "pending"},
                       {"voice", "AWS.Polly.Amy-Neural"},
                       {"text", "Hello"},
                       {"platform", "android"},
                       {"tags", QJsonArray{"vip"}},
                       {"contacts_count", 3},
                       {"created_at", "2026-03-05T09:07:00Z"},
                       {"remind_at_utc", "2026-03-05T09:07:00Z"},
                       {"scheduled_at", "2026-03-05T09:07:00Z"},
                       {"last_used_at", "2026-03-05T09:07:00Z"},
                       {"duration_sec", 42}};
}

// Buttons and combo boxes are matched by their C++ class through inherits. The app's PillTag and
// StatusBadge are matched by QML type through scan::isType.
bool isControl(QQuickItem *i)
{
    return i->inherits("QQuickAbstractButton") || i->inherits("QQuickComboBox") || scan::isType(i, "PillTag")
           || scan::isType(i, "StatusBadge");
}

// The rows around a name: each ancestor up to a row's height, with the controls it holds that
// are not the name's own ancestors (the pill beside the name, the buttons at the card's end).
QList<QPair<QQuickItem *, QList<QQuickItem *>>> rowsOf(QQuickItem *name)
{
    QList<QPair<QQuickItem *, QList<QQuickItem *>>> out;
    // The climb stops at the first ancestor taller than 240 px, such as a list or a page, so only
    // the boxes up to card size around the name are kept. For example, a 48 px row inside a 120 px
    // card inside a 900 px list yields at most two entries.
    for (QQuickItem *a = name->parentItem(); a && a->height() <= 240; a = a->parentItem()) {
        QList<QQuickItem *> controls;
        // Each ancestor's whole subtree is walked, so a control found in an inner row is found
        // again in every outer box and is checked against each of them. Hidden and zero-width
        // items are ignored.
        scan::walk(a, [&](QQuickItem *i) {
            if (i != a && i->isVisible() && i->width() > 0 && isControl(i) && !i->isAncestorOf(name))
                controls.append(i);
        });
        // Boxes with no control are dropped. The list runs from inner to outer, so its last entry
        // is the outermost box no taller than 240 px.
        if (!controls.isEmpty())
            out.append({a, controls});
    }
    return out;
}

QString describe(QQuickItem *i)
{
    // The label is the objectName when set, otherwise the C++ class name, followed by the left and
    // right scene x rounded to whole pixels, as in "name [12..348]".
    const QString name = i->objectName().isEmpty() ? QString::fromLatin1(i->metaObject()->className()) : i->objectName();
    const QRectF r = scan::sceneRect(i);
    return QStringLiteral("%1 [%2..%3]").arg(name).arg(r.left(), 0, 'f', 0).arg(r.right(), 0, 'f', 0);
}

// The faults of every shown row that holds the long name.
QStringList faultsIn(QQuickWindow *window, QQuickItem *root, const QString &where, int *rowCount)
{
    QStringList faults;
    // Half a pixel of slack on each side, so sub-pixel rounding in the layout is not reported as
    // overflow.
    const double inset = 0.5;
    scan::walk(root, [&](QQuickItem *text) {
        // The text property is matched, not the painted text, so an elided name still matches.
        // Matching a 40-character prefix also catches the name inside a longer string.
        if (!text->inherits("QQuickText") || !text->isVisible() || text->width() <= 0
            || !text->property("text").toString().contains(kLong.left(40)))
            return;
        const auto rows = rowsOf(text);
        if (rows.isEmpty())
            return;
        // A name counts as a row only if some box around it holds a control. The caller fails any
        // width where this count stays 0, so rowCount must point at a valid int.
        ++*rowCount;
        // Every fault for one name carries the same label: the place, the width and the outermost
        // box.
        const QString at = where + QStringLiteral(" / ") + describe(rows.last().first);
        // QQuickText's truncated is true only when elision actually cut the text. A name that
        // wraps, or overflows without eliding, fails here.
        if (!text->property("truncated").toBool())
            faults << at + QStringLiteral(": the name is not elided");
        for (const auto &[row, controls] : rows) {
            // The card: the row, never wider than the window.
            QRectF card = scan::sceneRect(row);
            // Without this clipping, a row that runs past the window would still contain its own
            // overflowing controls and they would pass. For example, in a 360 px window a row
            // spanning 0..500 becomes 0..360, so a button at 420..460 is reported.
            card = card.intersected(QRectF(0, card.top(), window->width(), card.height()));
            // Only the name's right edge is tested. With the 0.5 inset, a name ending at 360.4 in
            // a card ending at 360 passes, while one ending at 360.6 fails.
            if (scan::sceneRect(text).right() > card.right() + inset)
                faults << at + QStringLiteral(": the name runs out of ") + describe(row);
            for (QQuickItem *c : controls) {
                const QRectF r = scan::sceneRect(c);
                // Controls are checked on both sides, against the clipped card.
                if (r.left() < card.left() - inset || r.right() > card.right() + inset)
                    faults << at + QStringLiteral(": ") + describe(c) + QStringLiteral(" lies outside ") + describe(row);
            }
        }
    });
    return faults;
}

// Members are destroyed in reverse order: the driver first, then the root window, then the engine,
// and the scope last.
struct Window
{
    TestScope t;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    WindowDriver ui;
    bool open(int width)
    {
        // Any request without an answer of its own is served here: every GET gets a data array of
        // two long-named items, and any other method gets an empty object.
        t.service.setFallback([](const ServiceDouble::Request &r) {
            if (r.method != QLatin1String("GET"))
                return ServiceDouble::Reply::json(QJsonObject{});
            return ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{item(1), item(2)}}});
        });
        // These paths get an object or an empty list instead of the fallback's two-item list.
        t.service.onJson("GET", "/me", TestScope::defaultUser());
        t.service.onJson("GET", "/me/stats", QJsonObject{{"data", QJsonObject{}}});
        t.service.onJson("GET", "/email/branding", QJsonObject{{"data", QJsonObject{}}});
        t.service.onJson("GET", "/calendar/status", QJsonObject{{"data", QJsonObject{}}});
        t.service.onJson("GET", "/notifications", QJsonObject{{"data", QJsonArray{}}});
        // The user is signed in before the QML loads, so start-up does not stop at onboarding.
        t.signIn();
        root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        // qobject_cast returns null if the root object is not a window, and open then returns
        // false.
        ui.window = qobject_cast<QQuickWindow *>(root.get());
        if (!ui.window)
            return false;
        // Only the width varies between runs; the height stays 900.
        ui.window->resize(width, 900);
        ui.window->show();
        return QTest::qWaitForWindowExposed(ui.window);
    }
    bool settle()
    {
        // Waits for a current page and a stack that is not busy. The fixed 800 ms pause runs even
        // if that wait timed out, and the wait's result is what gets returned.
        const bool ok = spinUntil([&] {
            QQuickItem *s = ui.stack();
            return ui.page() && s && !s->property("busy").toBool();
        });
        QTest::qWait(800); // lists load, entrances end
        return ok;
    }
};

} // namespace

class RowNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void rows_data()
    {
        QTest::addColumn<QString>("place");
        // Entries starting with '/' are routes. Any other entry is the key name of a Sheets::Sheet
        // value, which is opened over /tts.
        for (const char *place : {"/tts", "/contacts", "/reminders", "/recordings", "/scheduled", "/voice-history",
                                  "/sms-history", "/email-history", "/audio", "/settings",
                                  "TtsLibrary"})
            QTest::newRow(place) << QString::fromLatin1(place);
    }
    void rows()
    {
        QFETCH(QString, place);
        Window w;
        // The window opens wide first, and the loop below narrows this same window.
        QVERIFY(w.open(1280));
        QVERIFY(w.settle());
        if (place.startsWith(QLatin1Char('/'))) {
            w.t.scope->router()->go(place);
        } else {
            w.t.scope->router()->go(QStringLiteral("/tts"));
            QVERIFY(w.settle());
            // keyToValue returns -1 for a name that is not a key of Sheets::Sheet, so each data
            // row must spell the key exactly.
            const auto sheet = QMetaEnum::fromType<Sheets::Sheet>().keyToValue(place.toLatin1().constData());
            w.t.scope->sheets()->open(Sheets::Sheet(sheet), {});
        }
        QVERIFY(w.settle());
        // A sheet is read alone, not the page under it.
        QQuickItem *root = w.ui.window->contentItem();
        if (!place.startsWith(QLatin1Char('/'))) {
            const auto sheet = QMetaEnum::fromType<Sheets::Sheet>().keyToValue(place.toLatin1().constData());
            // The QML type name is the sheet URL's file name without its last four characters, so
            // a URL ending in TtsLibrary.qml gives TtsLibrary.
            const QByteArray type = Sheets::urlOf(Sheets::Sheet(sheet)).fileName().chopped(4).toLatin1();
            root = nullptr;
            // The first item of that type found in the walk becomes the root. Later matches are
            // ignored because root is already set.
            scan::walk(w.ui.window->contentItem(), [&](QQuickItem *i) {
                if (!root && scan::isType(i, type.constData()))
                    root = i;
            });
            QVERIFY2(root, type.constData());
        }
        QStringList faults;
        // Widths go from wide to narrow, with 400 ms each for the layout to follow. Faults from
        // every width are gathered and reported together at the end, but a width with no long-name
        // row fails at once.
        for (int width : {1280, 700, 360}) {
            w.ui.window->resize(width, 900);
            QTest::qWait(400);
            int rows = 0;
            faults << faultsIn(w.ui.window, root, QStringLiteral("%1 at %2").arg(place).arg(width), &rows);
            QVERIFY2(rows > 0, qPrintable(QStringLiteral("no row shows the long name at %1").arg(width)));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(RowNamesTest)
#include "test_row_names.moc"
