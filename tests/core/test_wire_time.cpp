/*
 * Checks conversion of local times to and from the UTC text sent on the wire. Each test runs under
 * a Lagos zone held in m_zone, set up before every test and dropped after it; one test swaps in
 * New York for its own span. Outgoing times are compared as exact text with milliseconds and a Z
 * suffix, while incoming times are compared by their moment only.
 */
#include "core/network/wire_time.h"
#include "support/local_zone.h"

#include <QTest>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>
#include <optional>

class WireTimeTest : public QObject
{
    Q_OBJECT
    std::optional<LocalZone> m_zone; // the zone of the running test

private slots:
    // Lagos is UTC+1 all year: local times must be converted before sending.
    void init() { m_zone.emplace("Africa/Lagos"); }
    void cleanup() { m_zone.reset(); }

    void toWire_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QString>("expected");
        // A local 10:07 in Lagos, one hour ahead of UTC, is sent as 09:07Z.
        QTest::newRow("converted to utc") << QDateTime(QDate(2026, 3, 5), QTime(10, 7)) << "2026-03-05T09:07:00.000Z";
        QTest::newRow("milliseconds kept") << QDateTime(QDate(2026, 3, 5), QTime(10, 7, 5, 42))
                                           << "2026-03-05T09:07:05.042Z";
        // Here the offset is given, so the zone is ignored: 23:59:59.250 at UTC-5 plus five hours
        // rolls into the next year at 04:59:59.250Z.
        QTest::newRow("other offset, milliseconds")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 250), QTimeZone(-5 * 3600)) << "2027-01-01T04:59:59.250Z";
        QTest::newRow("day rolls back") << QDateTime(QDate(2026, 1, 1), QTime(0, 30)) << "2025-12-31T23:30:00.000Z";
    }
    void toWire()
    {
        QFETCH(QDateTime, local);
        QTEST(toWireTime(local), "expected");
    }

    // New York skips 2:00-3:00 on 8 March 2026: a wall time in that hour rolls forward by the jump
    // instead of being sent as that wall time in UTC (or compared as an invalid, "past" moment).
    void springForward_data()
    {
        QTest::addColumn<QTime>("wall");
        QTest::addColumn<QString>("expected");
        QTest::newRow("before the jump") << QTime(1, 59) << "2026-03-08T06:59:00.000Z";
        // 1:59 is still UTC-5, giving 06:59Z. 2:00 rolls to 3:00 at UTC-4, giving 07:00Z, so 2:30
        // and 3:30 both map to 07:30Z.
        QTest::newRow("first skipped minute") << QTime(2, 0) << "2026-03-08T07:00:00.000Z";
        QTest::newRow("inside the gap") << QTime(2, 30) << "2026-03-08T07:30:00.000Z";
        QTest::newRow("after the jump") << QTime(3, 30) << "2026-03-08T07:30:00.000Z";
    }
    void springForward()
    {
        QFETCH(QTime, wall);
        std::optional<LocalZone> zone(std::in_place, "America/New_York");
        const QDate day(2026, 3, 8);
        const QDateTime picked = pickedLocalTime(day, wall);
        const QString viaPicked = toWireTime(picked);
        // A plain local QDateTime must land on the same moment as pickedLocalTime, so both paths
        // are checked against one expected value.
        const QString viaPlain = toWireTime(QDateTime(day, wall, Qt::LocalTime));
        const bool valid = picked.isValid();
        const bool future = picked > QDateTime(day, QTime(1, 0), Qt::LocalTime);
        // Every value is computed while New York is in force, and the zone is dropped before any
        // check runs.
        zone.reset();
        QVERIFY(valid);
        QVERIFY(future);
        QTEST(viaPicked, "expected");
        QTEST(viaPlain, "expected");
    }

    void fromWire_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("z with ms") << "2026-03-05T09:07:00.000Z" << QDateTime(QDate(2026, 3, 5), QTime(10, 7));
        // 09:07 at +02:00 is 07:07Z, which is 08:07 in Lagos.
        QTest::newRow("offset") << "2026-03-05T09:07:00+02:00" << QDateTime(QDate(2026, 3, 5), QTime(8, 7));
        QTest::newRow("garbage") << "yesterday" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void fromWire()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime got = fromWireTime(text);
        // Garbage and empty text must both yield an invalid time; valid ones are compared in whole
        // seconds, so milliseconds and time spec do not matter.
        QCOMPARE(got.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(got.toSecsSinceEpoch(), expected.toSecsSinceEpoch());
    }
};

QTEST_GUILESS_MAIN(WireTimeTest)
#include "test_wire_time.moc"
