// The voice composer's view offscreen: the phone field's caret, the source tabs at 360 px, the
// recent-campaign card, the headings and the call-settings switch.
#include "core/router/router.h"
#include "support/json_text.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {
// Holds one engine and the root object loaded into it; members are destroyed in reverse order of
// declaration, so the object goes before the engine that created it.
struct Shown
{
    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    // Null when nothing is loaded or the root is not a visual item; window() dereferences it, so
    // call window() only after load() succeeded.
    QQuickItem *item() const { return qobject_cast<QQuickItem *>(object.get()); }
    QQuickWindow *window() const { return item()->window(); }
    // Returns false when createQml gives no visual item, otherwise sizes, shows and waits until
    // the window is exposed, so geometry read afterwards comes from a real layout pass.
    bool load(const QString &url, QSize size, const QVariantMap &props = {})
    {
        object = createQml(engine, url, props);
        if (!item())
            return false;
        // Both the window and the root item get the size, so the layout is measured at exactly the
        // width under test.
        window()->resize(size);
        item()->setSize(size);
        window()->show();
        return QTest::qWaitForWindowExposed(window());
    }
    QQuickItem *find(const QString &name) const { return findDelegate(item(), name); }
};

// Maps the item's own bounds into window coordinates, so rects from items under different parents
// can be compared.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Shrinks the inner rect by half a pixel on every side before testing containment, which allows up
// to 0.5 px of overhang; e.g. inner 0..100 against outer 0..99.6 shrinks to 0.5..99.5 and passes.
bool inside(const QRectF &inner, const QRectF &outer)
{
    return inner.adjusted(0.5, 0.5, -0.5, -0.5).intersected(outer) == inner.adjusted(0.5, 0.5, -0.5, -0.5);
}
} // namespace

class VoiceComposerViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestScope> t;

    // Sets the route before the screen is created, then loads the screen on its own rather than
    // inside the app window.
    bool openComposer(Shown &s, QSize size)
    {
        t->scope->router()->go(QStringLiteral("/voice"));
        return s.load(QStringLiteral("qrc:/Orvinta/ui/campaigns/VoiceCallsScreen.qml"), size);
    }

private slots:
    // The style is set once, before any QML is created.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    // Each test gets a fresh signed-in scope whose recent-campaigns request answers with an empty
    // list unless the test registers another answer.
    void init()
    {
        t = std::make_unique<TestScope>();
        t->signIn();
        t->service.on("GET", "/voice/recent", answer(200, j("{'data':[]}")));
    }
    void cleanup() { t.reset(); }

    // Every edit puts the caret at the end, also one the formatter left unchanged.
    void caretGoesToTheEndAfterEveryEdit()
    {
        Shown s;
        QVERIFY(openComposer(s, QSize(1000, 1600)));
        QQuickItem *field = s.find(QStringLiteral("recipientPhone"));
        QVERIFY(field);
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        // Seven digits typed one at a time; the caret follows each key to the end.
        for (char c : QByteArray("2025550"))
            QTest::keyClick(s.window(), c);
        // Puts the caret after "202", so the next key lands mid-number: "202" + "1" + "5550" gives
        // "20215550", and the caret must then sit at 8, its length.
        field->setProperty("cursorPosition", 3);
        QTest::keyClick(s.window(), '1'); // inside the number: kept as typed
        QCOMPARE(field->property("text").toString(), QStringLiteral("20215550"));
        QCOMPARE(field->property("cursorPosition").toInt(), 8);
        // A rejected character must still move the caret to the end, here from 1 to 8.
        field->setProperty("cursorPosition", 1);
        QTest::keyClick(s.window(), 'x'); // dropped by the formatter
        QCOMPARE(field->property("text").toString(), QStringLiteral("20215550"));
        QCOMPARE(field->property("cursorPosition").toInt(), 8);
    }

    // Run at a narrow and at a wide window width.
    void sourceTabLabelsFitTheirTabs_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("360") << 360;
        QTest::newRow("700") << 700;
    }
    void sourceTabLabelsFitTheirTabs()
    {
        QFETCH(int, width);
        Shown s;
        QVERIFY(openComposer(s, QSize(width, 1600)));
        QList<QRectF> labels;
        // Four source tabs, named by index.
        for (int i = 0; i < 4; ++i) {
            QQuickItem *tab = s.find(QStringLiteral("sourceTab%1").arg(i));
            QQuickItem *label = s.find(QStringLiteral("sourceTabLabel%1").arg(i));
            QVERIFY(tab && label);
            // The label's text must fit its own width within half a pixel, or it is being clipped
            // or elided.
            QVERIFY2(label->property("contentWidth").toReal() <= label->width() + 0.5, qPrintable(QString::number(i)));
            const QRectF r = sceneRect(label);
            QVERIFY2(inside(r, sceneRect(tab)), qPrintable(QString::number(i)));
            labels << r;
        }
        // Neighbouring labels may touch but must not overlap by more than half a pixel.
        for (int i = 1; i < 4; ++i)
            QVERIFY(!labels[i - 1].adjusted(0.5, 0.5, -0.5, -0.5).intersects(labels[i]));
    }

    void twoLineTitleKeepsThePillInsideItsCard()
    {
        // Two cards: one whose long title wraps to two lines, and one with only a status text the
        // screen does not otherwise name.
        t->service.on("GET", "/voice/recent",
                      answer(200, j("{'data':[{'title':'Quarterly appointment reminders for the whole clinic list','to':'+15551234',"
                                    "'status':'in_progress'},{'status':'a status the client does not know of at all'}]}")));
        Shown s;
        QVERIFY(openComposer(s, QSize(1280, 1600)));
        QQuickItem *card = nullptr;
        // The cards appear only after the reply arrives, so the check retries until the first card
        // exists and is visible.
        QTRY_VERIFY((card = s.find(QStringLiteral("campaignCard0"))) && card->isVisible());
        for (const QString &name : {QStringLiteral("campaignCard0"), QStringLiteral("campaignCard1")}) {
            QQuickItem *c = s.find(name);
            QVERIFY(c);
            QQuickItem *pill = findDelegate(c, QStringLiteral("campaignPill"));
            QVERIFY(pill);
            QVERIFY2(inside(sceneRect(pill), sceneRect(c)), qPrintable(name));
        }
    }

    void headingsAreSizedAsTheOtherScreens()
    {
        Shown s;
        QVERIFY(openComposer(s, QSize(1000, 1600)));
        // Matched by exact text, so a change in wording fails this test as well as a change in
        // size.
        const QStringList headings{"1. Select Recipient(s)", "2. Voice Call Source", "3. Schedule & Call Settings", "5. Recent Campaigns"};
        int seen = 0;
        for (QQuickItem *i : s.item()->findChildren<QQuickItem *>()) {
            if (!headings.contains(i->property("text").toString()))
                continue;
            const QFont f = i->property("font").value<QFont>();
            // 15.5 × 72 / 96 = 11.625 points.
            QCOMPARE(f.pointSizeF(), 15.5 * 72 / 96);
            QCOMPARE(f.weight(), QFont::ExtraBold);
            ++seen;
        }
        // Counts matching items rather than distinct headings, so an item repeated twice would
        // also be counted twice.
        QCOMPARE(seen, headings.size());
    }

    void recordSwitchSitsAtTheRowEnd()
    {
        Shown s;
        // The settings sheet is loaded by itself, without the composer around it.
        QVERIFY(s.load(QStringLiteral("qrc:/Orvinta/ui/campaigns/VoiceCallSettingsSheet.qml"), QSize(560, 700)));
        QQuickItem *sw = s.find(QStringLiteral("recordSwitch"));
        QQuickItem *row = s.find(QStringLiteral("callerIdRow"));
        QVERIFY(sw && row);
        // The switch closes the row, level with the caller-ID row above it.
        const qreal gap = sceneRect(row).right() - sceneRect(sw).right();
        // The right edges of the switch and the caller-ID row may differ by at most one pixel in
        // either direction.
        QVERIFY2(qAbs(gap) <= 1, qPrintable(QString::number(gap)));
    }
};

QTEST_MAIN(VoiceComposerViewTest)
#include "test_voice_composer_view.moc"
