#include "support/qml_harness.h"
#include "widgets/kit/loop_clock.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The loops of the kit redraw at a few ticks a second and in visible steps, and the text cursor
// stops blinking once nobody types: what an idle window draws.
class TestLoops : public QObject
{
    Q_OBJECT

private slots:
    void positionPlaysForwardsThenBackwards_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<qreal>("position");
        QTest::newRow("start") << qint64(0) << 0.0;
        QTest::newRow("a quarter forwards") << qint64(650) << 0.25;
        QTest::newRow("the far end") << qint64(2600) << 1.0;
        QTest::newRow("a quarter back") << qint64(3250) << 0.75;
        QTest::newRow("back home") << qint64(5200) << 0.0;
        QTest::newRow("third round") << qint64(5200 * 2 + 1300) << 0.5;
    }
    void positionPlaysForwardsThenBackwards()
    {
        QFETCH(qint64, elapsed);
        QFETCH(qreal, position);
        QCOMPARE(LoopClock::positionAt(elapsed, 2600), position);
    }

    // The clock keeps the period from the wall clock while ticking only `rate` times a second,
    // starts each run at the beginning and is silent while stopped.
    void clockTicksAtItsRate()
    {
        LoopClock clock;
        clock.setDuration(400);
        clock.setRate(10);
        QSignalSpy moved(&clock, &LoopClock::positionChanged);
        clock.setRunning(true);
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(1000);
        const int ticks = moved.count();
        QVERIFY2(ticks >= 5 && ticks <= 12, qPrintable(QString::number(ticks)));
        QVERIFY(clock.position() >= 0 && clock.position() <= 1);
        clock.setRunning(false);
        moved.clear();
        QTest::qWait(300);
        QCOMPARE(moved.count(), 0);
        clock.setRunning(true);
        QCOMPARE(clock.position(), 0.0);
        clock.setRunning(false);
    }

    // A focused field's cursor blinks after a wake, then stays lit; an edit wakes it again.
    void cursorStopsBlinkingAndWakesOnEdit()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Orvinta\n"
                          "TextField { width: 200; height: 40; cursorDelegate: TextCursor { objectName: \"cursor\"; blinks: 1 } }",
                          QUrl(QStringLiteral("qrc:/Orvinta/widgets/kit/LoopsTest.qml")));
        std::unique_ptr<QObject> root(component.create());
        auto *field = qobject_cast<QQuickItem *>(root.get());
        QVERIFY2(field, qPrintable(component.errorString()));
        QQuickWindow window;
        field->setParentItem(window.contentItem());
        window.resize(240, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->forceActiveFocus();
        auto *cursor = field->findChild<QQuickItem *>(QStringLiteral("cursor"));
        QVERIFY(cursor);
        QTRY_VERIFY(cursor->isVisible());
        // One blink: off after half the flash time, on again, then lit for good.
        QTRY_COMPARE_WITH_TIMEOUT(cursor->opacity(), 0.0, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(cursor->opacity(), 1.0, 2000);
        QSignalSpy changes(cursor, &QQuickItem::opacityChanged);
        QTest::qWait(1500);
        QCOMPARE(changes.count(), 0);
        field->setProperty("text", QStringLiteral("typed"));
        QTRY_COMPARE_WITH_TIMEOUT(cursor->opacity(), 0.0, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(cursor->opacity(), 1.0, 2000);
    }
};

QTEST_MAIN(TestLoops)
#include "test_loops.moc"
