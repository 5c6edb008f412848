// The live call view's pulsing rings under an animation clock the test steps by hand: both
// repeat every 1.6 s, the second a fixed 400 ms behind the first.
#include "support/qml_harness.h"
#include "support/test_scope.h"

#include <QAnimationDriver>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {
class SteppedClock : public QAnimationDriver
{
public:
    void stepTo(qint64 ms)
    {
        QCoreApplication::processEvents(); // animations start on the event loop
        m_now = ms;
        advance();
    }
    qint64 elapsed() const override { return m_now; }

private:
    qint64 m_now = 0;
};
} // namespace

class CallingRingsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void bothRingsRepeatEveryPointSixSeconds()
    {
        TestScope t;
        SteppedClock clock;
        clock.install();
        QQmlEngine engine;
        auto view = createQml(engine, QStringLiteral("qrc:/Orvinta/widgets/calling_overlay/CallingScreen.qml"));
        QVERIFY(view);
        auto *root = qobject_cast<QQuickItem *>(view.get());
        QQuickItem *first = findDelegate(root, QStringLiteral("pulseRing0"));
        QQuickItem *second = findDelegate(root, QStringLiteral("pulseRing1"));
        QVERIFY(first && second);
        QVERIFY(first->isVisible() && second->isVisible());

        // Sample both rings every 50 ms over several cycles, time only moving forward.
        constexpr int kStep = 50;
        QList<qreal> scale1, scale2, fade2;
        for (qint64 at = 0; at <= 6000; at += kStep) {
            clock.stepTo(at);
            scale1 << first->scale();
            scale2 << second->scale();
            fade2 << second->opacity();
        }
        auto at = [](int ms) { return ms / kStep; };
        // The rings do move.
        QVERIFY(*std::max_element(scale1.cbegin(), scale1.cend()) > 1.0);
        QVERIFY(*std::max_element(scale2.cbegin(), scale2.cend()) > 1.0);
        for (int ms = 600; ms <= 2600; ms += 100) {
            const QString when = QStringLiteral(" at %1 ms").arg(ms);
            QVERIFY2(qFuzzyCompare(scale1[at(ms)], scale1[at(ms + 1600)]), qPrintable(QStringLiteral("first ring") + when));
            QVERIFY2(qFuzzyCompare(scale2[at(ms)], scale2[at(ms + 1600)]), qPrintable(QStringLiteral("second ring") + when));
            QVERIFY2(qFuzzyCompare(scale2[at(ms)], scale2[at(ms + 3200)]), qPrintable(QStringLiteral("second ring, two cycles") + when));
            QVERIFY2(qFuzzyCompare(1 + fade2[at(ms)], 1 + fade2[at(ms + 1600)]), qPrintable(QStringLiteral("second ring's fade") + when));
            // The second ring stands where the first stood 400 ms before.
            QVERIFY2(qFuzzyCompare(scale2[at(ms)], scale1[at(ms - 400)]), qPrintable(QStringLiteral("offset") + when));
        }
        view.reset();
        clock.uninstall();
    }
};

QTEST_MAIN(CallingRingsTest)
#include "test_calling_rings.moc"
