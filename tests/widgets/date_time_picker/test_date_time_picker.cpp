// The shared date and time picker: its bounds, keyboard moves, answer and the awaited call.
#include "core/sheets.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"
#include "widgets/date_time_picker/date_time_picker.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

namespace {
// The picker's sheet view for March to December 2026, on March 7 at 9:05.
std::unique_ptr<QObject> createPickerView(QQmlEngine &engine)
{
    // The sheet gets its range and start as ISO strings, so the view opens with March 7 at 9:05
    // selected; the keyboard test moves one day from there and expects March 8 at 9:05.
    return createQml(engine, Sheets::urlOf(Sheets::Sheet::DateTimePicker).toString(),
                     {{"first", "2026-03-01"}, {"last", "2026-12-31"}, {"initial", "2026-03-07T09:05"}});
}
} // namespace

// Each slot builds its own model, scope or engine, so no state carries from one case to the next.
class DateTimePickerTest : public QObject
{
    Q_OBJECT

private slots:
    // A Qt Quick Controls style has to be chosen before the first control is loaded, so it is set
    // once here, before any slot creates a view.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // The initial day, March 1, lies before the first bound, March 10, so the selection moves onto
    // March 10 while the 9:05 time of day is kept. March holds the first bound, so there is no
    // earlier month; April 2 lies ahead, so there is a later one.
    void initialIsClampedIntoTheRange()
    {
        DateTimePickerModel m;
        m.setFirst(QStringLiteral("2026-03-10"));
        m.setLast(QStringLiteral("2026-04-02"));
        m.setInitial(QStringLiteral("2026-03-01T09:05"));
        QCOMPARE(m.selected(), QStringLiteral("2026-03-10"));
        QCOMPARE(m.hour(), 9);
        QCOMPARE(m.minute(), 5);
        QCOMPARE(m.monthTitle(), QStringLiteral("March 2026"));
        QVERIFY(!m.canPrev());
        QVERIFY(m.canNext());
        QCOMPARE(m.summary(), QStringLiteral("Mar 10, 2026 · 9:05 AM"));
    }

    // An empty last bound leaves only the first bound limiting the choice.
    void gridStartsOnSundayAndMarksBounds()
    {
        DateTimePickerModel m;
        m.setFirst(QStringLiteral("2026-03-10"));
        m.setLast({});
        m.setInitial(QStringLiteral("2026-03-12T00:30"));
        const QVariantList days = m.days();
        // 42 cells are six weeks of seven days.
        QCOMPARE(days.size(), 42);
        // 1 March 2026 is a Sunday: the grid begins on it.
        QCOMPARE(days.first().toMap().value("date").toString(), QStringLiteral("2026-03-01"));
        // Cell index 8 is eight days after the grid's start on March 1, that is March 9, one day
        // before the first bound; index 9 is March 10 and index 11 is March 12.
        QVERIFY(!days.at(8).toMap().value("selectable").toBool());  // 9 March
        QVERIFY(days.at(9).toMap().value("selectable").toBool());   // 10 March
        QVERIFY(days.at(11).toMap().value("selected").toBool());    // 12 March
        // Hour 0 reads as 12 on the twelve-hour clock, so 00:30 shows as 12:30 AM.
        QCOMPARE(m.summary(), QStringLiteral("Mar 12, 2026 · 12:30 AM"));
    }

    // Moving back 7 days from March 12 would reach March 5, before the first bound, so the
    // selection stops at March 10; moving forward 30 stops at March 20. Hours 27 and minutes -3
    // end at 23 and 0.
    void movesStayInsideTheRange()
    {
        DateTimePickerModel m;
        m.setFirst(QStringLiteral("2026-03-10"));
        m.setLast(QStringLiteral("2026-03-20"));
        m.setInitial(QStringLiteral("2026-03-12T10:00"));
        m.moveSelection(-7);
        QCOMPARE(m.selected(), QStringLiteral("2026-03-10"));
        m.moveSelection(30);
        QCOMPARE(m.selected(), QStringLiteral("2026-03-20"));
        m.select(QStringLiteral("2026-03-25")); // outside: ignored
        QCOMPARE(m.selected(), QStringLiteral("2026-03-20"));
        m.setHour(27);
        m.setMinute(-3);
        QCOMPARE(m.hour(), 23);
        QCOMPARE(m.minute(), 0);
    }

    // February 2026 has 28 days, so moving one month from January 31 lands on February 28. Going
    // back shows January, the first bound's month, so there is no earlier month.
    void monthMovesFollowTheSelection()
    {
        DateTimePickerModel m;
        m.setFirst(QStringLiteral("2026-01-31"));
        m.setLast(QStringLiteral("2027-01-31"));
        m.setInitial(QStringLiteral("2026-01-31T08:00"));
        m.moveMonth(1);
        QCOMPARE(m.selected(), QStringLiteral("2026-02-28"));
        QCOMPARE(m.monthTitle(), QStringLiteral("February 2026"));
        m.prevMonth();
        QCOMPARE(m.monthTitle(), QStringLiteral("January 2026"));
        QVERIFY(!m.canPrev());
    }

    // An invalid expected QDateTime marks a row whose answer must give no value: a null answer
    // (dismissed), hour 24 (past 23) and February 30 (a day that does not exist).
    void answerBecomesALocalTimeWithSecondsZero_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QDateTime>("expected");
        const QVariantMap good{{"date", "2026-03-07"}, {"hour", 21}, {"minute", 5}};
        QTest::newRow("picked") << QVariant(good) << QDateTime(QDate(2026, 3, 7), QTime(21, 5, 0), Qt::LocalTime);
        QTest::newRow("dismissed") << QVariant() << QDateTime();
        QVariantMap badHour = good;
        badHour["hour"] = 24;
        QTest::newRow("hour out of range") << QVariant(badHour) << QDateTime();
        QVariantMap badDate = good;
        badDate["date"] = "2026-02-30";
        QTest::newRow("no such day") << QVariant(badDate) << QDateTime();
    }
    // Whether a value is present is compared first, and the value only when there is one.
    void answerBecomesALocalTimeWithSecondsZero()
    {
        QFETCH(QVariant, answer);
        QFETCH(QDateTime, expected);
        const auto got = dateTimeFromAnswer(answer);
        QCOMPARE(got.has_value(), expected.isValid());
        if (got)
            QCOMPARE(*got, expected);
    }

    // The stubbed sheet records the properties it is given and answers May 1 at 7:45 without
    // showing anything.
    void showPassesTheBoundsAndReturnsThePick()
    {
        TestScope t;
        QVariantMap seen;
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &props) {
            seen = props;
            return QVariant(QVariantMap{{"date", "2026-05-01"}, {"hour", 7}, {"minute", 45}});
        };
        DateTimePickerOptions o;
        o.first = QDate(2026, 4, 1);
        o.last = QDate(2027, 4, 1);
        // The 33 seconds are dropped: the initial value goes out as minutes only,
        // "2026-04-01T13:20".
        o.initial = QDateTime(QDate(2026, 4, 1), QTime(13, 20, 33));
        const auto at = syncAwait(showDateTimePicker(o));
        QCOMPARE(seen.value("first").toString(), QStringLiteral("2026-04-01"));
        QCOMPARE(seen.value("last").toString(), QStringLiteral("2027-04-01"));
        QCOMPARE(seen.value("initial").toString(), QStringLiteral("2026-04-01T13:20"));
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown, QList{Sheets::Sheet::DateTimePicker});
        QVERIFY(at.has_value());
        QCOMPARE(*at, QDateTime(QDate(2026, 5, 1), QTime(7, 45), Qt::LocalTime));

        // A null answer stands for a dismissed sheet, so the call gives no value.
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(); };
        QVERIFY(!syncAwait(showDateTimePicker(o)).has_value());
    }

    // The real sheet view is built, and the answer its Done button emits is read back through the
    // same conversion the awaited call uses.
    void viewAnswersWithTheKeyboardChoice()
    {
        TestScope t;
        QQmlEngine engine;
        WarningCatcher catcher;
        auto root = createPickerView(engine);
        // The catcher collects QML warnings, so a view that fails to build reports why.
        QVERIFY2(root, qPrintable(catcher.warnings().join('\n')));
        QSignalSpy done(root.get(), SIGNAL(done(QVariant)));
        auto *model = root->findChild<DateTimePickerModel *>();
        QVERIFY(model);
        QCOMPARE(model->selected(), QStringLiteral("2026-03-07"));
        model->moveSelection(1);
        auto *doneButton = root->findChild<QQuickItem *>(QStringLiteral("pickerDone"));
        QVERIFY(doneButton);
        // Invoking the button's clicked signal acts as a click without a window or pointer events.
        QMetaObject::invokeMethod(doneButton, "clicked");
        QCOMPARE(done.size(), 1);
        // The signal's argument arrives as a QJSValue and has to become a QVariant before it can
        // be converted.
        const auto at = dateTimeFromAnswer(done.first().first().value<QJSValue>().toVariant());
        QVERIFY(at.has_value());
        QCOMPARE(*at, QDateTime(QDate(2026, 3, 8), QTime(9, 5), Qt::LocalTime));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    void buttonsShareTheRowSoDoneShowsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("dialog width") << 460;
        QTest::newRow("wide window") << 560;
    }

    // "Done" once came out as a sliver with its label spilling over the sheet's edge: "Cancel"
    // took its whole natural width first.
    void buttonsShareTheRowSoDoneShowsWhole()
    {
        // The sheet is placed in a real window at the row's width, so its layout gives its buttons
        // real widths.
        QFETCH(int, width);
        TestScope t;
        QQmlEngine engine;
        WarningCatcher catcher;
        auto root = createPickerView(engine);
        QVERIFY2(root, qPrintable(catcher.warnings().join('\n')));
        auto *sheet = qobject_cast<QQuickItem *>(root.get());
        QVERIFY(sheet);
        QQuickWindow window;
        window.resize(width, 800);
        sheet->setParentItem(window.contentItem());
        sheet->setWidth(width);
        window.show();
        auto *cancel = root->findChild<QQuickItem *>(QStringLiteral("pickerCancel"));
        auto *done = root->findChild<QQuickItem *>(QStringLiteral("pickerDone"));
        QVERIFY(cancel && done);
        // QTRY_VERIFY keeps polling while the layout settles. Done must be wider than Cancel, be
        // at most 40 px narrower than its natural width, and end within its row, with half a pixel
        // allowed for rounding.
        QTRY_VERIFY(done->width() > cancel->width());
        QVERIFY2(done->width() >= done->implicitWidth() - 40, qPrintable(QString::number(done->width())));
        QVERIFY(done->x() + done->width() <= done->parentItem()->width() + 0.5);
        // The window is declared after root and so is destroyed first; detaching the sheet
        // beforehand leaves the window's content item without it as a child while root still holds
        // it.
        sheet->setParentItem(nullptr);
    }
};

QTEST_MAIN(DateTimePickerTest)
#include "test_date_time_picker.moc"
