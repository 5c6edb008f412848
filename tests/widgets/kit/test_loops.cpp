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

    void singleRunEndsAtOne_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<qreal>("position");
        QTest::newRow("start") << qint64(0) << 0.0;
        QTest::newRow("a third") << qint64(150) << 1.0 / 3;
        QTest::newRow("the end") << qint64(450) << 1.0;
        QTest::newRow("a late tick") << qint64(480) << 1.0;
    }
    void singleRunEndsAtOne()
    {
        QFETCH(qint64, elapsed);
        QFETCH(qreal, position);
        QCOMPARE(LoopClock::onceAt(elapsed, 450), position);
    }

    // Without `repeat` the clock plays once: it stops at 1 and says so once; a restart plays again.
    void singleRunStopsAndRestarts()
    {
        LoopClock clock;
        clock.setRepeat(false);
        clock.setDuration(200);
        clock.setRate(30);
        QSignalSpy finished(&clock, &LoopClock::finished);
        QElapsedTimer wall;
        wall.start();
        clock.setRunning(true);
        QVERIFY(finished.wait(3000));
        QVERIFY(wall.elapsed() >= 200);
        QCOMPARE(clock.position(), 1.0);
        QVERIFY(!clock.running());
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
        clock.restart();
        QVERIFY(clock.running());
        QCOMPARE(clock.position(), 0.0);
        QVERIFY(finished.wait(3000));
        QCOMPARE(finished.count(), 2);
    }

    // A bar's shadow clipped to the strip beyond its inner edge and beside its ends looks as the
    // whole shadow does: the bar covers the rest, the window's edge cuts the far side.
    void edgeShadowLooksAsTheWholeShadow_data()
    {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<qreal>("offsetY");
        QTest::addColumn<int>("barY");
        QTest::addColumn<int>("probeY");
        QTest::newRow("below a header") << QStringLiteral("Qt.BottomEdge") << 4.0 << 0 << 64;
        QTest::newRow("above a bottom bar") << QStringLiteral("Qt.TopEdge") << -4.0 << 140 << 136;
    }
    void edgeShadowLooksAsTheWholeShadow()
    {
        QFETCH(QString, edge);
        QFETCH(qreal, offsetY);
        QFETCH(int, barY);
        QFETCH(int, probeY);
        auto picture = [&](bool clipped) {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/"));
            QQmlComponent component(&engine);
            const QString shadow = clipped
                ? QStringLiteral("EdgeShadow { box: bar; edge: %1; blur: 18; offsetY: %2; color: Qt.rgba(0, 0, 0.3, 0.4) }")
                      .arg(edge).arg(offsetY)
                : QStringLiteral("SoftShadow { anchors.fill: bar; anchors.margins: -extent; blur: 18; offsetY: %1;"
                                 " color: Qt.rgba(0, 0, 0.3, 0.4) }").arg(offsetY);
            component.setData(QStringLiteral("import QtQuick\nimport Orvinta\n"
                                             "Rectangle { width: 300; height: 200; color: \"white\"\n%1\n"
                                             "Rectangle { id: bar; x: 40; y: %2; width: 220; height: 60; color: \"#F1F5F9\" } }")
                                  .arg(shadow).arg(barY).toUtf8(),
                              QUrl(QStringLiteral("qrc:/Orvinta/widgets/frame/EdgeShadowTest.qml")));
            std::unique_ptr<QObject> root(component.create());
            auto *item = qobject_cast<QQuickItem *>(root.get());
            if (!item) {
                qWarning() << component.errorString();
                return QImage();
            }
            QQuickWindow window;
            item->setParentItem(window.contentItem());
            window.resize(300, 200);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return QImage();
            QImage seen;
            // The shadow's picture is made on the render thread: wait until it shows next to the bar.
            QTest::qWaitFor([&] {
                seen = window.grabWindow();
                return seen.pixelColor(150, probeY) != QColor(Qt::white);
            }, 5000);
            return seen;
        };
        const QImage whole = picture(false);
        const QImage clipped = picture(true);
        QVERIFY(!whole.isNull() && !clipped.isNull());
        QVERIFY(clipped.pixelColor(150, probeY) != QColor(Qt::white));
        QCOMPARE(clipped.convertToFormat(QImage::Format_RGB32), whole.convertToFormat(QImage::Format_RGB32));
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
