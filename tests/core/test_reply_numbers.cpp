/*
 * Checks that numbers taken from server replies become 64-bit integers or display text without
 * overflow. The replynum helpers clamp out-of-range doubles to qint64's bounds, drop fractions
 * toward zero, and give a default for NaN or non-numbers. A table wraps each screen's number
 * reader behind one signature so the same extreme values pass through all of them. Further tests
 * pin exact saturated results for prices, banners, rates and badges. The same behaviour is checked
 * through session operations over HTTP, where the JSON parser's refusal of 1e999 becomes a
 * ShapeError.
 */
#include "support/test_scope.h"

#include "core/format/format.h"
#include "core/network/reply_number.h"
#include "ui/account/plans_screen.h"
#include "ui/account/settings_rules.h"
#include "ui/auth/auth_support.h"
#include "ui/campaigns/bulk_email_screen.h"
#include "ui/campaigns/bulk_sms_screen.h"
#include "ui/campaigns/campaign_support.h"
#include "ui/campaigns/recordings_screen.h"
#include "widgets/frame/header_state.h"
#include "widgets/history_kit/history_kit.h"
#include "widgets/tts_picker/tts_voices.h"

#include <QTest>
#include <functional>
#include <limits>

// Numbers from a reply that do not fit a 64-bit integer saturate or take their default; they
// never reach a plain cast (undefined behaviour, which the sanitizer run also watches for).
class ReplyNumbersTest : public QObject
{
    Q_OBJECT

    static constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    static constexpr qint64 kMin = std::numeric_limits<qint64>::min();

    // Every screen's reader of a reply number, as the text it shows (or what it decides).
    struct Reader
    {
        // Names the reader in the failure report.
        const char *name;
        std::function<QString(const QJsonValue &)> read;
    };
    // Each lambda builds the smallest reply its function needs, with v in every numeric slot, and
    // returns what is shown. Booleans become yes/no and empty optionals "none", so every reader
    // yields comparable text.
    static QList<Reader> readers()
    {
        const auto plan = [](const QJsonValue &v) {
            // v fills both the price and the included voice minutes, so one value exercises both
            // fields.
            return QJsonObject{{"key", "p"}, {"name", "P"}, {"price_minor", v}, {"entitlements", QJsonObject{{"included_voice_min", v}}}};
        };
        const auto b = [](bool x) { return x ? QStringLiteral("yes") : QStringLiteral("no"); };
        // A fixed schedule time keeps the banner text the same on every run.
        const QDateTime at(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
        return {
            {"plans price", [plan](const QJsonValue &v) { return plans::priceText(plan(v)); }},
            {"plans per month", [plan, b](const QJsonValue &v) { return b(plans::perMonth(plan(v))); }},
            {"plans minutes", [plan](const QJsonValue &v) { return plans::minutesLine(plan(v)); }},
            {"plans features", [plan](const QJsonValue &v) { return plans::features(plan(v)).join('|'); }},
            {"plans current", [plan](const QJsonValue &v) {
                 const plans::Current c = plans::currentOf(SessionState(QStringLiteral("t"), QJsonObject{{"plan", plan(v)}}));
                 return QString::number(c.minutes) + (c.free() ? QStringLiteral(" free") : QString());
             }},
            {"bulk SMS send banner", [](const QJsonValue &v) {
                 return bulksms::sendBanner(QJsonObject{{"bulk", true}, {"sent", v}, {"recipients", v}}).first;
             }},
            {"bulk SMS single banner", [](const QJsonValue &v) {
                 return bulksms::sendBanner(QJsonObject{{"status", "sent"}, {"credit_charged", v}}).first;
             }},
            {"bulk SMS schedule banner", [at](const QJsonValue &v) { return bulksms::scheduleBanner(QJsonObject{{"recipients", v}}, 2, at); }},
            {"bulk e-mail send banner", [](const QJsonValue &v) {
                 return bulkemail::sentBanner(QJsonObject{{"sent", v}, {"recipients", v}, {"failed", v}});
             }},
            {"bulk e-mail schedule banner", [at](const QJsonValue &v) { return bulkemail::scheduledBanner(at, QJsonObject{{"recipients", v}}); }},
            {"whole number", [](const QJsonValue &v) { return QString::number(fmt::wholeNumber(v)); }},
            {"dollars", [](const QJsonValue &v) { return fmt::dollarsOf(v); }},
            {"plain count", [](const QJsonValue &v) { return fmt::plainCount(v); }},
            {"money at a rate", [](const QJsonValue &v) {
                 return SessionState(QStringLiteral("t"), QJsonObject{{"currency", "NGN"}, {"currency_symbol", "N"}, {"fx_rate", v}}).money(100);
             }},
            {"spending limit", [](const QJsonValue &v) { return settings::limitText(v); }},
            {"recording length", [](const QJsonValue &v) { return recordings::clock(v); }},
            {"history duration", [](const QJsonValue &v) { return history::fmtDuration(v); }},
            {"history size", [](const QJsonValue &v) { return history::_fmtSize(v); }},
            {"unread badge", [](const QJsonValue &v) {
                 return QString::number(header::unreadCount(AsyncProviderBase::Ready, QJsonObject{{"unread", v}}));
             }},
            {"auth text", [](const QJsonValue &v) { return auth::textOf(v).value_or(QStringLiteral("none")); }},
            {"campaign text", [](const QJsonValue &v) { return campaigns::text(v); }},
            {"TTS text", [](const QJsonValue &v) { return tts::textOf(v); }},
            {"an id", [](const QJsonValue &v) {
                 // An empty optional, shown as "none", means v did not fit a whole qint64.
                 const auto id = replynum::integer(v);
                 return id ? QString::number(*id) : QStringLiteral("none");
             }},
            {"a path id", [](const QJsonValue &v) {
                 // pathId throws RequestError on an id it refuses. The throw is caught so this
                 // reader still yields text.
                 try {
                     return pathId(v);
                 } catch (const RequestError &) {
                     return QStringLiteral("refused");
                 }
             }},
        };
    }

private slots:
    void helper()
    {
        // Pins the helpers: magnitudes past the range clamp to qint64's bounds, fractions truncate
        // toward zero, and NaN gives the supplied default. exact refuses anything that is not a
        // whole number in range, and wholeOr does not parse strings.
        QCOMPARE(replynum::saturated(1e308), kMax);
        QCOMPARE(replynum::saturated(-1e308), kMin);
        // 9223372036854775808.0 is 2^63, one past kMax, so it must clamp rather than be cast.
        // -2^63 equals kMin exactly.
        QCOMPARE(replynum::saturated(9223372036854775808.0), kMax);
        QCOMPARE(replynum::saturated(-9223372036854775808.0), kMin);
        QCOMPARE(replynum::saturated(12.9), qint64(12));
        QCOMPARE(replynum::saturated(-12.9), qint64(-12));
        QCOMPARE(replynum::saturated(std::nan(""), 7), qint64(7));
        QCOMPARE(replynum::exact(1e308), std::optional<qint64>());
        QCOMPARE(replynum::exact(0.5), std::optional<qint64>());
        QCOMPARE(replynum::exact(-42.0), std::optional<qint64>(-42));
        QCOMPARE(replynum::wholeOr(QJsonValue(QStringLiteral("5")), 3), qint64(3));
    }

    // Each reader takes the extremes a reply can carry without undefined behaviour (the sanitizer
    // pass watches the casts) and never turns a huge positive number into a negative one.
    void everyReaderTakesExtremes_data()
    {
        QTest::addColumn<QJsonValue>("value");
        // Marks the values whose reading must never come out negative.
        QTest::addColumn<bool>("positive");
        QTest::newRow("1e308") << QJsonValue(1e308) << true;
        QTest::newRow("-1e308") << QJsonValue(-1e308) << false;
        QTest::newRow("2^63") << QJsonValue(9223372036854775808.0) << true;
        QTest::newRow("-2^63") << QJsonValue(-9223372036854775808.0) << false;
        // 1e21 is past kMax (about 9.22e18) yet far below 1e308.
        QTest::newRow("1e21") << QJsonValue(1e21) << true;
        // JSON has no NaN and its parser refuses 1e999: they come as text, or not at all.
        QTest::newRow("NaN as text") << QJsonValue(QStringLiteral("NaN")) << false;
        QTest::newRow("1e999 as text") << QJsonValue(QStringLiteral("1e999")) << false;
        // Undefined stands for a missing field.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void everyReaderTakesExtremes()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, positive);
        // All offending readers are collected, so one failure names every one of them.
        QStringList wrong;
        for (const Reader &r : readers()) {
            const QString shown = r.read(value);
            // A wrapped cast shows qint64's minimum.
            if (positive && (shown.contains(QLatin1String("-9223372036854775808")) || shown.contains(QLatin1String("$-"))))
                wrong << QStringLiteral("%1: %2").arg(r.name, shown);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // The two screens whose reads wrapped: a price of 1e21 and a count of 1e308 saturate.
    void pricesAndCountsSaturate()
    {
        const QJsonObject huge{{"key", "p"}, {"name", "P"}, {"price_minor", 1e21}};
        // Minor units are shown divided by 100. 1e21 clamps to kMax 9223372036854775807, giving
        // $92233720368547758.07, and -1e21 clamps to kMin, ending in .08. Whole dollars like 2900
        // drop the cents, while -150 keeps them.
        QCOMPARE(plans::priceText(huge), QStringLiteral("$92233720368547758.07"));
        QCOMPARE(plans::priceText(QJsonObject{{"price_minor", -1e21}}), QStringLiteral("$-92233720368547758.08"));
        QCOMPARE(plans::priceText(QJsonObject{{"price_minor", 2900}}), QStringLiteral("$29"));
        QCOMPARE(plans::priceText(QJsonObject{{"price_minor", -150}}), QStringLiteral("$-1.50"));
        // Recipients of 1e308 clamp to kMax inside the banner.
        QCOMPARE(bulksms::sendBanner(QJsonObject{{"bulk", true}, {"sent", 2}, {"recipients", 1e308}}).first,
                 QStringLiteral("Sent 2/9223372036854775807 messages."));
        const QDateTime at(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
        QVERIFY(bulksms::scheduleBanner(QJsonObject{{"recipients", 1e308}}, 2, at).startsWith(QStringLiteral("9223372036854775807 message(s)")));
        QVERIFY(bulksms::scheduleBanner(QJsonObject{{"recipients", -1e308}}, 2, at).startsWith(QStringLiteral("-9223372036854775808 message(s)")));
        // With no recipients field, the count falls back to the second argument, 2.
        QVERIFY(bulksms::scheduleBanner(QJsonObject{}, 2, at).startsWith(QStringLiteral("2 message(s)")));
    }

    // A reply whose number the JSON parser refuses (1e999) is no reply of the asked shape.
    void unparsableNumberOverHttp()
    {
        TestScope t;
        t.signIn();
        // A raw body lets the literal 1e999 reach the client's JSON parser exactly as written.
        t.service.on("POST", "/sms/estimate", ServiceDouble::Reply::raw("{\"data\":{\"total_minor\":1e999}}", "application/json"));
        t.service.on("POST", "/calendar/sync", ServiceDouble::Reply::raw("{\"created\":-1e999}", "application/json"));
        QVERIFY_THROWS_EXCEPTION(ShapeError, syncAwait(t.session()->estimateSms(3)));
        QVERIFY_THROWS_EXCEPTION(ShapeError, syncAwait(t.session()->calendarSync()));
    }

    void operationsOverHttp_data()
    {
        QTest::addColumn<double>("sent");
        QTest::addColumn<qint64>("read");
        QTest::newRow("1e308") << 1e308 << kMax;
        QTest::newRow("-1e308") << -1e308 << kMin;
        QTest::newRow("2^63") << 9223372036854775808.0 << kMax;
        // 41.9 truncates to 41; it is not rounded to 42.
        QTest::newRow("a fraction") << 41.9 << qint64(41);
    }
    void operationsOverHttp()
    {
        QFETCH(double, sent);
        QFETCH(qint64, read);
        TestScope t;
        t.signIn();
        t.service.onJson("POST", "/sms/estimate", QJsonObject{{"data", QJsonObject{{"total_minor", sent}}}});
        // The same value is served to three operations, and each must clamp or truncate it the
        // same way.
        t.service.onJson("POST", "/contacts/import", QJsonObject{{"created", sent}});
        t.service.onJson("POST", "/calendar/sync", QJsonObject{{"created", sent}});
        QCOMPARE(syncAwait(t.session()->estimateSms(3)), read);
        QCOMPARE(syncAwait(t.session()->importContacts({Recipient{QString(), QStringLiteral("+15550100")}})), read);
        QCOMPARE(syncAwait(t.session()->calendarSync()), read);
    }

    void moneyWithAHugeRate()
    {
        // 1e308 is past any reply number's range: the rate counts as absent.
        const SessionState naira(QStringLiteral("t"), QJsonObject{{"currency", "NGN"}, {"currency_symbol", "N"}, {"fx_rate", 1e308}});
        // With the rate absent, 100 minor units show as N1 without conversion.
        QCOMPARE(naira.money(100), QStringLiteral("N1"));
        QCOMPARE(naira.money(-100), QStringLiteral("N-1"));
        const SessionState high(QStringLiteral("t"), QJsonObject{{"currency", "NGN"}, {"currency_symbol", "N"}, {"fx_rate", 1e18}});
        // Converting kMax at a rate of 1e18 goes past the range and clamps to kMax; kMin clamps to
        // kMin.
        QCOMPARE(high.money(kMax), QStringLiteral("N9223372036854775807"));
        QCOMPARE(high.money(kMin), QStringLiteral("N-9223372036854775808"));
        const SessionState usd(QStringLiteral("t"), QJsonObject{{"currency", "USD"}});
        // USD with no rate shows kMin divided by 100, cents included.
        QCOMPARE(usd.money(kMin), QStringLiteral("$-92233720368547758.08"));
    }

    void displayHelpers()
    {
        QCOMPARE(fmt::wholeNumber(QJsonValue(1e308)), kMax);
        QCOMPARE(fmt::wholeNumber(QJsonValue(-1e308)), kMin);
        // A large value like 1e20 is written in exponent form, while a whole 123456.0 is written
        // plainly.
        QCOMPARE(auth::textOf(QJsonValue(1e20)).value_or(QString()), QStringLiteral("1e+20"));
        QCOMPARE(auth::textOf(QJsonValue(123456.0)).value_or(QString()), QStringLiteral("123456"));
        // The badge caps at 1 << 30 (1073741824) and floors negatives at 0.
        QCOMPARE(header::unreadCount(AsyncProviderBase::Ready, QJsonObject{{"unread", 1e308}}), 1 << 30);
        QCOMPARE(header::unreadCount(AsyncProviderBase::Ready, QJsonObject{{"unread", -1e308}}), 0);
        QCOMPARE(header::unreadCount(AsyncProviderBase::Ready, QJsonObject{{"unread", 3.0}}), 3);
    }
};

QTEST_GUILESS_MAIN(ReplyNumbersTest)
#include "test_reply_numbers.moc"
