/*
 * Table-driven checks of the fmt helpers: digit grouping, dollars from minor units given as JSON
 * values or integers, plain counts, English month abbreviations, minute:second timers, ISO parsing
 * and several date and time layouts. init sets a LocalZone to UTC and cleanup drops it, so results
 * do not follow the machine's zone. The dates test sets its own zone per row with a second
 * LocalZone. Each date row gives one instant in every layout, so a single parseIso result is
 * checked against all seven strings.
 */
#include "core/format/format.h"
#include "support/local_zone.h"

#include <QTest>
#include <ctime>
#include <optional>

// The shared formatters: English months in local time, separators, dollars.
class FormatTest : public QObject
{
    Q_OBJECT
    std::optional<LocalZone> m_zone; // the zone of the running test

private slots:
    // Pinning UTC gives every test that is not about zones the same offset; emplace replaces any
    // zone left from an earlier test.
    void init() { m_zone.emplace("UTC"); }
    void cleanup() { m_zone.reset(); }

    void thousands_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        // Grouping starts at four digits; 999 stays as it is.
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("1500") << qint64(1500) << "1,500";
        QTest::newRow("million") << qint64(1000000) << "1,000,000";
        QTest::newRow("12345678") << qint64(12345678) << "12,345,678";
        QTest::newRow("negative") << qint64(-1234) << "-1,234";
        // The most negative qint64 has no positive counterpart, so this row checks that all 19
        // digits are still grouped in threes after the sign.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
    }
    void thousands()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(fmt::thousands(value), text);
    }

    void dollars_data()
    {
        QTest::addColumn<QJsonValue>("minor");
        QTest::addColumn<QString>("text");
        // Minor units are cents: 1234 becomes $12.34, and values under 100 are padded to two
        // decimals, so 5 gives $0.05.
        QTest::newRow("1234") << QJsonValue(1234) << "$12.34";
        QTest::newRow("50") << QJsonValue(50) << "$0.50";
        QTest::newRow("5") << QJsonValue(5) << "$0.05";
        QTest::newRow("zero") << QJsonValue(0) << "$0.00";
        // Unlike thousands, dollar amounts carry no group separators.
        QTest::newRow("no separators") << QJsonValue(123456789) << "$1234567.89";
        // Anything that is not a JSON number reads as zero, including a missing value and the text
        // "12".
        QTest::newRow("missing") << QJsonValue() << "$0.00";
        QTest::newRow("text is not a number") << QJsonValue(QStringLiteral("12")) << "$0.00";
        // Fractions of a cent are rounded: 1250.5 gives $12.51 and -1250.5 gives $-12.51, so
        // halves go away from zero.
        QTest::newRow("fraction of a cent") << QJsonValue(1250.5) << "$12.51";
        // The minus sign comes after the dollar sign.
        QTest::newRow("negative") << QJsonValue(-1234) << "$-12.34";
        QTest::newRow("negative under a dollar") << QJsonValue(-5) << "$-0.05";
        QTest::newRow("negative fraction of a cent") << QJsonValue(-1250.5) << "$-12.51";
    }
    void dollars()
    {
        QFETCH(QJsonValue, minor);
        QFETCH(QString, text);
        QCOMPARE(fmt::dollarsOf(minor), text);
    }
    // Whole cents as integers, to the ends of the range.
    void dollarsWhole_data()
    {
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<QString>("text");
        QTest::newRow("positive") << qint64(1234) << "$12.34";
        QTest::newRow("negative") << qint64(-1234) << "$-12.34";
        QTest::newRow("minus one cent") << qint64(-1) << "$-0.01";
        // The qint64 extremes divided by 100 show that both ends format fully, with the last two
        // digits, 07 and 08, becoming the cents.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "$92233720368547758.07";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "$-92233720368547758.08";
    }
    void dollarsWhole()
    {
        QFETCH(qint64, minor);
        QFETCH(QString, text);
        QCOMPARE(fmt::dollars(minor), text);
    }

    void plainCount_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        // Counts print the number as it is, with no separators or padding.
        QTest::newRow("integer") << QJsonValue(120) << "120";
        QTest::newRow("no separators") << QJsonValue(12000) << "12000";
        QTest::newRow("fraction") << QJsonValue(2.5) << "2.5";
        // Unlike dollarsOf, a text value is accepted here; missing and null give "0".
        QTest::newRow("text") << QJsonValue(QStringLiteral("7")) << "7";
        QTest::newRow("missing") << QJsonValue() << "0";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0";
        QTest::newRow("negative") << QJsonValue(-120) << "-120";
        QTest::newRow("negative fraction") << QJsonValue(-2.5) << "-2.5";
    }
    void plainCount()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(fmt::plainCount(value), text);
    }

    // Months are 1-based; 0 and 13 give an empty string rather than wrapping around.
    void months()
    {
        const QStringList expected{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(fmt::monthAbbrev(m), expected.at(m - 1));
        QCOMPARE(fmt::monthAbbrev(0), QString());
        QCOMPARE(fmt::monthAbbrev(13), QString());
    }

    // Local time in another zone: a time with Z moves, a time without a zone does not.
    void dates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("long24");
        QTest::addColumn<QString>("long12");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("shortDay");
        QTest::addColumn<QString>("slashDay");
        QTest::addColumn<QString>("time");
        // After the zone and ISO input come seven layouts: date, 24-hour and 12-hour date-time
        // joined by a middle dot, month and day with 12-hour time, month and day, unpadded
        // month/day, and 12-hour time. The 24-hour layout pads the hour to two digits; the 12-hour
        // ones do not.
        QTest::newRow("no zone is local") << QByteArray("America/New_York") << "2026-03-05T09:07:00"
                                          << "Mar 5, 2026" << "Mar 5, 2026 \u00B7 09:07"
                                          << "Mar 5, 2026 \u00B7 9:07 AM" << "Mar 5, 9:07 AM" << "Mar 5" << "3/5" << "9:07 AM";
        // 03:30Z on Mar 5 is 22:30 on Mar 4 in New York, which is five hours behind in early
        // March, so the date moves back a day as well.
        QTest::newRow("utc to new york") << QByteArray("America/New_York") << "2026-03-05T03:30:00.000Z"
                                         << "Mar 4, 2026" << "Mar 4, 2026 \u00B7 22:30"
                                         << "Mar 4, 2026 \u00B7 10:30 PM" << "Mar 4, 10:30 PM" << "Mar 4" << "3/4" << "10:30 PM";
        // Tokyo is nine hours ahead, so 15:00Z on Dec 31 becomes midnight on Jan 1 of the next
        // year, shown as 12:00 AM; six fractional digits are accepted.
        QTest::newRow("utc to tokyo, microseconds") << QByteArray("Asia/Tokyo") << "2025-12-31T15:00:00.000000Z"
                                                    << "Jan 1, 2026" << "Jan 1, 2026 \u00B7 00:00"
                                                    << "Jan 1, 2026 \u00B7 12:00 AM" << "Jan 1, 12:00 AM" << "Jan 1" << "1/1" << "12:00 AM";
        // The explicit offset is honoured: 12:05 at +02:00 is 10:05 in UTC.
        QTest::newRow("offset to utc") << QByteArray("UTC") << "2026-07-20T12:05:00+02:00"
                                       << "Jul 20, 2026" << "Jul 20, 2026 \u00B7 10:05"
                                       << "Jul 20, 2026 \u00B7 10:05 AM" << "Jul 20, 10:05 AM" << "Jul 20" << "7/20" << "10:05 AM";
        // Noon shows as 12:00 PM, the counterpart of the Tokyo row's 12:00 AM.
        QTest::newRow("noon") << QByteArray("UTC") << "2026-11-02T12:00:00Z" << "Nov 2, 2026"
                              << "Nov 2, 2026 \u00B7 12:00" << "Nov 2, 2026 \u00B7 12:00 PM" << "Nov 2, 12:00 PM" << "Nov 2" << "11/2" << "12:00 PM";
    }
    void dates()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, iso);
        // Built before parseIso so that the row's zone governs both the input without a zone and
        // every layout below.
        const LocalZone inZone(zone.constData());
        const auto local = fmt::parseIso(iso);
        QVERIFY(local);
        QFETCH(QString, day);
        QFETCH(QString, long24);
        QFETCH(QString, long12);
        QFETCH(QString, list);
        QCOMPARE(fmt::monthDayYear(*local), day);
        QCOMPARE(fmt::monthDayYearTime24(*local), long24);
        QCOMPARE(fmt::monthDayYearTime12(*local), long12);
        QCOMPARE(fmt::monthDayTime12(*local), list);
        // QTEST reads the named column itself, so these three columns need no QFETCH.
        QTEST(fmt::monthDay(*local), "shortDay");
        QTEST(fmt::monthSlashDay(*local), "slashDay");
        QTEST(fmt::time12(*local), "time");
    }

    void minutesSeconds_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("under a minute") << qint64(7) << "00:07";
        QTest::newRow("one minute") << qint64(60) << "01:00";
        QTest::newRow("cooldown") << qint64(59) << "00:59";
        QTest::newRow("long call") << qint64(3599) << "59:59";
        // Minutes are not capped at 59 and do not roll into hours: 6005 s is 100 minutes and 5
        // seconds.
        QTest::newRow("an hour and more") << qint64(6005) << "100:05";
        // Negative durations clamp to 00:00.
        QTest::newRow("negative") << qint64(-5) << "00:00";
    }
    void minutesSeconds()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(fmt::minutesSeconds(seconds), text);
    }

    // Each row must make parseIso return an empty optional: non-text values, empty text, free
    // words and an out-of-range month.
    void unreadable_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty") << QJsonValue(QString());
        QTest::newRow("garbage") << QJsonValue(QStringLiteral("yesterday"));
        QTest::newRow("month 13") << QJsonValue(QStringLiteral("2026-13-05T09:07:00Z"));
        QTest::newRow("number") << QJsonValue(1700000000);
        QTest::newRow("missing") << QJsonValue();
    }
    void unreadable()
    {
        QFETCH(QJsonValue, value);
        QVERIFY(!fmt::parseIso(value));
    }
};

QTEST_GUILESS_MAIN(FormatTest)
#include "test_format.moc"
