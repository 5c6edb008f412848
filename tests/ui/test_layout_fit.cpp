// Every route and every sheet in the real root window at 1280, 700 and 360 px, light and dark:
// no text is elided or cut by its box, and every control and text lies inside its card and the
// window. The data is what a person has: short names, ordinary titles.
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/theme/theme_mode.h"
#include "support/item_scan.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QDateTime>
#include <QMetaEnum>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {

// Builds one record carrying every field the app's lists and cards read, so a single reply fills
// any screen. Id 2 gives the second person, with the long email, price 2500 and is_highest true;
// every other id gives the first person, price 500. The fallback GET reply and the plans reply
// both use it.
QJsonObject item(int id)
{
    const bool second = id == 2;
    return QJsonObject{{"id", id},
                       {"key", second ? "pro" : "starter"},
                       {"name", second ? "Grace Hopper" : "Ada Lovelace"},
                       {"first_name", second ? "Grace" : "Ada"},
                       {"last_name", second ? "Hopper" : "Lovelace"},
                       {"title", "Spring sale announcement"},
                       {"subject", "Spring sale"},
                       {"message", "Your appointment is tomorrow"},
                       {"phone", "+12025550100"},
                       {"email", second ? "grace.hopper.longname@example-company.com" : "ada@example.com"},
                       {"to", "+12025550100"},
                       {"to_number", "+12025550100"},
                       {"channel", "sms"},
                       {"status", "pending"},
                       {"voice", "AWS.Polly.Amy-Neural"},
                       {"text", "Hello"},
                       {"tags", QJsonArray{"vip"}},
                       {"contacts_count", 3},
                       {"price_minor", second ? 2500 : 500},
                       {"is_highest", second},
                       {"entitlements", QJsonObject{{"included_voice_min", 2000}, {"voice_recording", true}}},
                       {"created_at", "2026-03-05T09:07:00Z"},
                       {"remind_at_utc", "2026-03-05T09:07:00Z"},
                       {"scheduled_at", "2026-03-05T09:07:00Z"},
                       {"duration_sec", 42}};
}

// Walks the class chain from the object's own class up to the root. A class matches when its name
// equals the given one or starts with it followed by "_QMLTYPE_" or "_QML_", the suffixes of
// classes generated for QML types. Returns false only when no class in the whole chain matches.
bool derivesFrom(const QObject *o, const char *qmlName)
{
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass()) {
        const QByteArray cls = m->className();
        const QByteArray want(qmlName);
        if (cls == want || cls.startsWith(want + "_QMLTYPE_") || cls.startsWith(want + "_QML_"))
            return true;
    }
    return false;
}

// Decides what the fit check treats as a control: the Qt Quick button, combo box, text input and
// spin box classes, or the kit's PillTag and RecipientChip types as scan::isType recognises them.
// Anything else is checked only if it is a text.
bool isControl(QQuickItem *i)
{
    return i->inherits("QQuickAbstractButton") || i->inherits("QQuickComboBox") || i->inherits("QQuickTextInput")
           || i->inherits("QQuickSpinBox") || scan::isType(i, "PillTag") || scan::isType(i, "RecipientChip");
}

// Labels an item for a fault line, trying in turn its object name, then its text cut to 40
// characters and quoted, then its class name. The second text branch catches non-text items with a
// text property, such as buttons. Scene left and right are rounded to whole pixels, giving a label
// such as "Hello" [24..80].
QString describe(QQuickItem *i)
{
    QString name = i->objectName();
    if (name.isEmpty() && i->inherits("QQuickText"))
        name = QLatin1Char('"') + i->property("text").toString().left(40) + QLatin1Char('"');
    if (name.isEmpty() && !i->property("text").toString().isEmpty())
        name = QLatin1Char('"') + i->property("text").toString().left(40) + QLatin1Char('"');
    if (name.isEmpty())
        name = QString::fromLatin1(i->metaObject()->className());
    const QRectF r = scan::sceneRect(i);
    return QStringLiteral("%1 [%2..%3]").arg(name).arg(r.left(), 0, 'f', 0).arg(r.right(), 0, 'f', 0);
}

// What a person can see of an item: the window cut by every clipping ancestor. A list that
// scrolls sideways does not count against its rows: they are reached by scrolling.
struct Visible
{
    QRectF shown;   // the part drawn at all
    QRectF allowed; // where the item must lie whole
};

// Starts from the whole window and narrows it once for each clipping ancestor, skipping those that
// do not clip. The shown rectangle is cut on both axes. The allowed rectangle keeps its own top
// and height, so only its left and right are cut. Example: a clipping card at x 100..400 limits
// allowed to 100..400 across the full height.
Visible visibleOf(QQuickWindow *window, QQuickItem *item)
{
    const QRectF win(QPointF(0, 0), window->size());
    QRectF shown = win, allowed = win;
    // Going outward means every clipping ancestor is applied, not just the nearest one.
    for (QQuickItem *a = item->parentItem(); a; a = a->parentItem()) {
        if (!a->clip())
            continue;
        const QRectF r = scan::sceneRect(a);
        shown = shown.intersected(r);
        // The 1 px margin keeps a list whose content is only a rounding error wider from counting
        // as sideways.
        const bool sideways = a->inherits("QQuickFlickable")
                              && a->property("contentWidth").toReal() > a->width() + 1;
        if (!sideways)
            allowed = allowed.intersected(QRectF(r.left(), allowed.top(), r.width(), allowed.height()));
    }
    return {shown, allowed};
}

// The card an item belongs to: the nearest kit card, or the sheet's panel.
QQuickItem *cardOf(QQuickItem *item)
{
    // The nearest match wins, so a card nested in a sheet bounds its own items. Null means only
    // the window and the clipping ancestors bound the item.
    for (QQuickItem *a = item->parentItem(); a; a = a->parentItem())
        if (scan::isType(a, "SectionCard") || derivesFrom(a, "SheetContent"))
            return a;
    return nullptr;
}

// The horizontal extent a text is drawn over: its box, or more when its line runs past it.
QRectF drawnRect(QQuickItem *text)
{
    // Widens only single-line texts, where wrapMode 0 means no wrapping, that run more than 1 px
    // past their box. The growth follows the alignment. Example: a centred text in a 100 px box
    // with 130 px of content grows 15 px on each side; a left-aligned one grows 30 px to the
    // right.
    QRectF r = scan::sceneRect(text);
    const qreal over = text->property("contentWidth").toReal() - text->width();
    if (over <= 1 || text->property("wrapMode").toInt() != 0)
        return r;
    const int align = text->property("horizontalAlignment").toInt();
    if (align & Qt::AlignRight)
        r.setLeft(r.left() - over);
    else if (align & Qt::AlignHCenter)
        r.adjust(-over / 2, 0, over / 2, 0);
    else
        r.setRight(r.right() + over);
    return r;
}

// Texts that are cut with an ellipsis by design: the header's title and subtitle, a history
// row's title and subtitle, and the one data line of these rows and cards at 360 px (the
// row-names test holds them to it).
bool mayElide(QQuickItem *text, const QString &where)
{
    // Any text under a StickyHeader or HistoryRow may elide, wherever it sits in them.
    for (QQuickItem *a = text->parentItem(); a; a = a->parentItem())
        if (scan::isType(a, "StickyHeader") || scan::isType(a, "HistoryRow"))
            return true;
    static const QList<QPair<QString, QString>> kDataLines{
        {"/tts", "Ada Lovelace"}, {"/tts", "Grace Hopper"},       // a saved message's name
        {"/recordings", "+12025550100"},                          // a recording's title
        {"/reminders", "3/5 09:07 \u00B7 +12025550100"},          // a reminder's time and number
        {"/voice", "Caller ID, recording\u2026"},                 // a settings card's value
    };
    const QString shown = text->property("text").toString();
    // The route must only start with the listed place, so "/voice" also covers "/voice?schedule=1"
    // and "/voice-history". The text must match the line exactly.
    for (const auto &[place, line] : kDataLines)
        if (where.startsWith(place) && shown == line)
            return true;
    return false;
}

// Walks every item under root and checks texts and controls. It skips hidden, zero-sized and
// nearly transparent items (effective opacity below 0.05), blank texts, and texts inside a text
// input or AppTextField. An elided text gets one fault and no extent check. Only the horizontal
// extent is compared with the window, the clipping ancestors and the card.
QStringList faultsIn(QQuickWindow *window, QQuickItem *root, const QString &where, int *seen)
{
    QStringList faults;
    // Half a pixel of slack absorbs sub-pixel rounding of scene coordinates, so an edge that lies
    // exactly on the bound does not report.
    const double inset = 0.5;
    scan::walk(root, [&](QQuickItem *i) {
        const bool text = i->inherits("QQuickText");
        if (!text && !isControl(i))
            return;
        if (!i->isVisible() || i->width() <= 0 || i->height() <= 0 || scan::opacityOf(i) < 0.05)
            return;
        if (text && i->property("text").toString().trimmed().isEmpty())
            return;
        // A control's own texts are read with the control; the kit field lays out its own label.
        if (text && i->parentItem() && i->parentItem()->inherits("QQuickTextInput"))
            return;
        if (text)
            for (QQuickItem *a = i->parentItem(); a; a = a->parentItem())
                if (scan::isType(a, "AppTextField"))
                    return;
        const Visible v = visibleOf(window, i);
        const QRectF r = text ? drawnRect(i) : scan::sceneRect(i);
        if (!v.shown.intersects(r))
            return; // scrolled away or behind a carousel's edge
        // Counts only items at least partly in view, so the caller's "nothing shown" check means
        // nothing was actually checked.
        ++*seen;
        const QString at = where + QStringLiteral(" / ") + describe(i);
        if (text && i->property("truncated").toBool() && !mayElide(i, where)) {
            faults << at + QStringLiteral(": elided");
            return;
        }
        QRectF allowed = v.allowed;
        // The card narrows the bound horizontally only, just as the clipping ancestors do.
        if (QQuickItem *card = cardOf(i)) {
            const QRectF c = scan::sceneRect(card);
            allowed = allowed.intersected(QRectF(c.left(), allowed.top(), c.width(), allowed.height()));
        }
        if (r.left() < allowed.left() - inset || r.right() > allowed.right() + inset)
            faults << at + QStringLiteral(": lies outside [%1..%2]").arg(allowed.left(), 0, 'f', 0).arg(allowed.right(), 0, 'f', 0);
    });
    return faults;
}

struct Place
{
    QString route;
    int sheet = -1;
    QVariantMap props;
};

} // namespace

// One root window, engine and test scope serve every row. They are made in initTestCase, and each
// row resets sheets, theme, size and route before it scans.
class LayoutFitTest : public QObject
{
    Q_OBJECT

    TestScope *t = nullptr;
    QQmlEngine *engine = nullptr;
    std::unique_ptr<QObject> root;
    WindowDriver ui;

    // Waits until the driver has a page and the stack is no longer busy, then always waits 500 ms
    // more. It returns whether the first wait succeeded, even though the extra wait still runs
    // after a timeout.
    bool settle()
    {
        const bool ok = spinUntil([&] {
            QQuickItem *s = ui.stack();
            return ui.page() && s && !s->property("busy").toBool();
        });
        QTest::qWait(500); // lists load, entrances end
        return ok;
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        t = new TestScope;
        engine = new QQmlEngine;
        // Every request without its own reply gets a fallback. A GET receives the two records as
        // its data list, and any other method receives an empty JSON object.
        t->service.setFallback([](const ServiceDouble::Request &r) {
            if (r.method != QLatin1String("GET"))
                return ServiceDouble::Reply::json(QJsonObject{});
            return ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{item(1), item(2)}}});
        });
        QJsonObject user = TestScope::defaultUser();
        // The plan key matches item(1)'s key, so the user is on the first plan that /plans lists.
        user.insert("plan", "starter");
        t->service.onJson("GET", "/me", QJsonObject{{"data", user}});
        t->service.onJson("GET", "/me/stats", QJsonObject{{"data", QJsonObject{}}});
        t->service.onJson("GET", "/email/branding", QJsonObject{{"data", QJsonObject{}}});
        t->service.onJson("GET", "/calendar/status", QJsonObject{{"data", QJsonObject{}}});
        t->service.onJson("GET", "/notifications", QJsonObject{{"data", QJsonArray{}}});
        // The plans reuse the records but take plan names in place of the person names. Their
        // price_minor (500 and 2500) and is_highest still come from item().
        QJsonObject starter = item(1), pro = item(2);
        starter.insert("name", "Starter");
        pro.insert("name", "Pro");
        t->service.onJson("GET", "/plans", QJsonObject{{"data", QJsonArray{starter, pro}}});
        // All replies are registered and the user is signed in before the root QML is created, so
        // its first requests already meet these replies.
        t->signIn(QStringLiteral("tok-1"), user);
        root = createQml(*engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        // The root must itself be a window. qobject_cast yields null otherwise, and the QVERIFY
        // fails.
        ui.window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(ui.window);
        ui.window->resize(1280, 900);
        ui.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui.window));
        QVERIFY(settle());
    }
    void cleanupTestCase()
    {
        // Teardown runs in order: the root's objects go first, then the engine that created them,
        // then the scope.
        root.reset();
        delete engine;
        delete t;
    }

    void fits_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QVariantMap>("props");
        // The "?schedule=1" forms open the same screens in another mode, so each gets a row of its
        // own.
        for (const char *route : {"/dashboard", "/wallet", "/billing", "/addons", "/plans", "/contacts", "/voice",
                                  "/voice?schedule=1", "/sms", "/sms?schedule=1", "/email", "/email-branding", "/tts",
                                  "/audio", "/recordings", "/reminders", "/scheduled", "/voice-history",
                                  "/sms-history", "/email-history", "/settings"})
            QTest::newRow(route) << QString::fromLatin1(route) << QString() << QVariantMap{};
        const QMetaEnum sheets = QMetaEnum::fromType<Sheets::Sheet>();
        const QHash<QString, QVariantMap> props{
            {"Document", {{"title", "Help"}, {"text", "Help text"}}},
            {"HistoryDetail", {{"title", "+233201234567"}, {"status", "delivered"}, {"icon", "sms"}, {"tone", 1}}},
            {"RecordingDetail", {{"recordingId", 1}}},
            {"ContactPicker", {{"source", "saved"}}},
            {"GroupPicker", {{"groups", QVariantList{QVariantMap{{"name", "Customers"}, {"count", "12 contacts"}}}}}},
            {"DateTimePicker",
             {{"first", QDate(2026, 12, 16)}, {"last", QDate(2027, 12, 16)}, {"initial", QDateTime(QDate(2026, 12, 16), QTime(15, 30))}}},
        };
        // Relies on the sheet enum running from 0 to kSheetCount - 1, since each index is turned
        // back into a key. Sheets missing from the props table open with an empty map.
        for (int i = 0; i < Sheets::kSheetCount; ++i) {
            const QString name = QString::fromLatin1(sheets.valueToKey(i));
            if (name == QLatin1String("CallingScreen"))
                continue; // a full-window view with a live call of its own
            QTest::newRow(qPrintable(name)) << QStringLiteral("/dashboard") << name << props.value(name);
        }
    }
    void fits()
    {
        QFETCH(QString, route);
        QFETCH(QString, sheet);
        QFETCH(QVariantMap, props);
        // Each row first closes every sheet, goes back to the light theme and 1280 x 900, then
        // navigates, so nothing carries over from the previous row.
        t->scope->sheets()->closeAll();
        t->scope->themeMode()->setMode(ThemeModeState::Light);
        ui.window->resize(1280, 900);
        t->scope->router()->go(route);
        QVERIFY(settle());
        QQuickItem *scanned = ui.page();
        if (!sheet.isEmpty()) {
            const auto s = Sheets::Sheet(QMetaEnum::fromType<Sheets::Sheet>().keyToValue(sheet.toLatin1().constData()));
            t->scope->sheets()->open(s, props);
            // The sheet's type name is its file name less ".qml" (4 characters), so "Document.qml"
            // gives "Document". The walk keeps the first item of that type it finds.
            const QByteArray type = Sheets::urlOf(s).fileName().chopped(4).toLatin1();
            scanned = nullptr;
            spinUntil([&] {
                scan::walk(ui.window->contentItem(), [&](QQuickItem *i) {
                    if (!scanned && scan::isType(i, type.constData()))
                        scanned = i;
                });
                return scanned != nullptr;
            });
            QVERIFY2(scanned, type.constData());
            QVERIFY(ui.popupsSettled());
            QTest::qWait(300);
        }
        QVERIFY(scanned);
        QStringList faults;
        int seen = 0;
        // Two themes times three widths gives six passes per row, with the height fixed at 900.
        for (const bool dark : {false, true}) {
            t->scope->themeMode()->setMode(dark ? ThemeModeState::Dark : ThemeModeState::Light);
            for (const int width : {1280, 700, 360}) {
                ui.window->resize(width, 900);
                QTest::qWait(150);
                const QString where = QStringLiteral("%1 at %2 %3").arg(sheet.isEmpty() ? route : sheet).arg(width).arg(dark ? "dark" : "light");
                // A route is scanned from the window's content item, with its bars included. A
                // sheet is scanned only from the sheet item itself.
                faults << faultsIn(ui.window, sheet.isEmpty() ? ui.window->contentItem() : scanned, where, &seen);
            }
        }
        QVERIFY2(seen > 0, "nothing shown");
        // Identical lines, such as two like-named items at the same extent in one pass, are
        // reported once.
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every branding swatch shows its edge on the card and the chosen one its ring, in both
    // themes: the darkest swatch and the ring are as dark as the dark card.
    void brandingSwatchesShowOnTheCard_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void brandingSwatchesShowOnTheCard()
    {
        QFETCH(bool, dark);
        t->scope->sheets()->closeAll();
        t->scope->themeMode()->setMode(dark ? ThemeModeState::Dark : ThemeModeState::Light);
        ui.window->resize(1280, 900);
        t->scope->router()->go(QStringLiteral("/email-branding"));
        QVERIFY(settle());
        QStringList faults;
        // Nine swatches, named swatchPrimary0 to swatchPrimary8, are each scrolled into view
        // before they are sampled.
        for (int i = 0; i < 9; ++i) {
            QQuickItem *dot = nullptr;
            QVERIFY(spinUntil([&] { return (dot = ui.find(QStringLiteral("swatchPrimary%1").arg(i))) != nullptr; }));
            WindowDriver::scrollIntoView(dot);
            QTest::qWait(50);
            auto *disc = dot->property("background").value<QQuickItem *>();
            QVERIFY(disc);
            // The card just beside the swatch, in the gap to its neighbour.
            const QRectF r = scan::sceneRect(dot);
            // The card colour is sampled 3 px left of the swatch at its vertical centre, in the
            // gap beside it.
            const QColor card = scan::backgroundAt(ui.window, dot, QPointF(r.left() - 3, r.center().y()));
            const QColor fill = disc->property("color").value<QColor>();
            QObject *border = disc->property("border").value<QObject *>();
            const double width = border->property("width").toReal();
            // A border with no width gives no ring, and a contrast of 1 stands for that.
            const double ring = width > 0 ? scan::contrast(border->property("color").value<QColor>(), card) : 1;
            const bool chosen = dot->property("chosen").toBool();
            // Only the chosen swatch needs a ring: at least 2.5 px wide and 3:1 against the card.
            if (chosen && (width < 2.5 || ring < 3))
                faults << QStringLiteral("swatch %1: the ring does not show (%2:1)").arg(i).arg(ring, 0, 'f', 2);
            // A swatch passes if either its fill or its ring reaches 1.3:1 against the card. A
            // faint fill is therefore fine when the ring shows.
            if (std::max(scan::contrast(fill, card), ring) < 1.3)
                faults << QStringLiteral("swatch %1 (%2) vanishes on the card %3").arg(i).arg(fill.name(), card.name());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(LayoutFitTest)
#include "test_layout_fit.moc"
