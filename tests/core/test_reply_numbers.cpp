#include "support/test_scope.h"

#include "core/format/format.h"
#include "core/network/reply_number.h"
#include "ui/auth/auth_support.h"
#include "widgets/frame/header_state.h"

#include <QTest>
#include <limits>

// Numbers from a reply that do not fit a 64-bit integer saturate or take their default; they
// never reach a plain cast (undefined behaviour, which the sanitizer run also watches for).
class ReplyNumbersTest : public QObject
{
    Q_OBJECT

    static constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    static constexpr qint64 kMin = std::numeric_limits<qint64>::min();

private slots:
    void helper()
    {
        QCOMPARE(replynum::saturated(1e308), kMax);
        QCOMPARE(replynum::saturated(-1e308), kMin);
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

    void operationsOverHttp_data()
    {
        QTest::addColumn<double>("sent");
        QTest::addColumn<qint64>("read");
        QTest::newRow("1e308") << 1e308 << kMax;
        QTest::newRow("-1e308") << -1e308 << kMin;
        QTest::newRow("2^63") << 9223372036854775808.0 << kMax;
        QTest::newRow("a fraction") << 41.9 << qint64(41);
    }
    void operationsOverHttp()
    {
        QFETCH(double, sent);
        QFETCH(qint64, read);
        TestScope t;
        t.signIn();
        t.service.onJson("POST", "/sms/estimate", QJsonObject{{"data", QJsonObject{{"total_minor", sent}}}});
        t.service.onJson("POST", "/contacts/import", QJsonObject{{"created", sent}});
        t.service.onJson("POST", "/calendar/sync", QJsonObject{{"created", sent}});
        QCOMPARE(syncAwait(t.session()->estimateSms(3)), read);
        QCOMPARE(syncAwait(t.session()->importContacts({Recipient{QString(), QStringLiteral("+15550100")}})), read);
        QCOMPARE(syncAwait(t.session()->calendarSync()), read);
    }

    void moneyWithAHugeRate()
    {
        const SessionState naira(QStringLiteral("t"), QJsonObject{{"currency", "NGN"}, {"currency_symbol", "N"}, {"fx_rate", 1e308}});
        QCOMPARE(naira.money(100), QStringLiteral("N9223372036854775807"));
        QCOMPARE(naira.money(-100), QStringLiteral("N-9223372036854775808"));
        const SessionState usd(QStringLiteral("t"), QJsonObject{{"currency", "USD"}});
        QCOMPARE(usd.money(kMin), QStringLiteral("$-92233720368547758.08"));
    }

    void displayHelpers()
    {
        QCOMPARE(fmt::wholeNumber(QJsonValue(1e308)), kMax);
        QCOMPARE(fmt::wholeNumber(QJsonValue(-1e308)), kMin);
        QCOMPARE(auth::textOf(QJsonValue(1e20)).value_or(QString()), QStringLiteral("1e+20"));
        QCOMPARE(auth::textOf(QJsonValue(123456.0)).value_or(QString()), QStringLiteral("123456"));
        QCOMPARE(header::unreadCount(AsyncProviderBase::Ready, QJsonObject{{"unread", 1e308}}), 1 << 30);
        QCOMPARE(header::unreadCount(AsyncProviderBase::Ready, QJsonObject{{"unread", -1e308}}), 0);
        QCOMPARE(header::unreadCount(AsyncProviderBase::Ready, QJsonObject{{"unread", 3.0}}), 3);
    }
};

QTEST_GUILESS_MAIN(ReplyNumbersTest)
#include "test_reply_numbers.moc"
