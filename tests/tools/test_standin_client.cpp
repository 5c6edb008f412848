// The client's own session operations against the development stand-in: the two must agree on
// every request and reply the screens rely on.
#include "standin_service.h"

#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "support/sync_await.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

class TestStandinClient : public QObject
{
    Q_OBJECT

    QDateTime m_now;
    QStringList m_console;
    std::unique_ptr<standin::Service> m_service;
    // In-memory backend for Store. It is declared before m_scope, so by the language's reverse
    // destruction order the scope is destroyed first and never outlives the store it uses.
    MemorySecureStore m_secure;
    std::unique_ptr<ProviderScope> m_scope;

    SessionNotifier *session() { return m_scope->session(); }
    // An empty object when no user is held, so the lookups below yield defaults rather than
    // failing when signed out.
    QJsonObject user() { return session()->state().user().value_or(QJsonObject()); }
    qint64 balance(const char *key)
    {
        // Walks user.wallet.balances[key]; a missing level at any depth becomes an empty object or
        // value, so the result is 0 instead of an error.
        return user().value("wallet").toObject().value("balances").toObject().value(QLatin1String(key)).toInteger();
    }
    QString lastCode() const
    {
        // Matches six digits at the very end of the last console line. With an empty console,
        // value(-1) gives an empty string, the match fails and lastCode returns an empty string. A
        // line ending in 482913 yields "482913".
        const auto m = QRegularExpression(QStringLiteral("(\\d{6})$")).match(m_console.value(m_console.size() - 1));
        return m.captured(1);
    }

private slots:
    void init()
    {
        m_now = QDateTime::currentDateTimeUtc();
        m_console.clear();
        standin::Options o;
        o.demoPassword = QStringLiteral("demo-pass-123");
        o.clock = [this] { return m_now; };
        o.console = [this](const QString &line) { m_console << line; };
        m_service = std::make_unique<standin::Service>(o);
        QVERIFY(m_service->start(0) != 0);

        // The store is reset and the backend is installed before the scope is built, so the
        // session starts with nothing stored.
        Store::reset();
        Store::setBackend(&m_secure);
        ProviderScope::Options so;
        so.apiRoot = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_service->port()));
        so.connectTimeoutMs = 3000;
        so.receiveTimeoutMs = 3000;
        m_scope = std::make_unique<ProviderScope>(so);
    }

    void cleanup()
    {
        // Order matters. The scope and its session go first while the store backend and the
        // service still exist; then the backend is detached, and the service is stopped last.
        m_scope.reset();
        Store::setBackend(nullptr);
        Store::reset();
        m_service.reset();
    }

    void signInAndAccountFlows()
    {
        try {
            // A rejected sign-in must surface as an ApiError carrying status 401 and a non-empty
            // message, and must leave the session signed out.
            syncAwait(session()->login(QStringLiteral("demo@orvinta.test"), QStringLiteral("wrong")));
            QFAIL("a wrong password signed in");
        } catch (const ApiError &e) {
            QCOMPARE(e.status().value_or(0), 401);
            QVERIFY(!e.message().value_or(QString()).isEmpty());
        }
        QVERIFY(!session()->signedIn());

        syncAwait(session()->login(QStringLiteral("demo@orvinta.test"), QStringLiteral("demo-pass-123")));
        QVERIFY(session()->signedIn());
        QVERIFY(session()->state().phoneVerified());
        QVERIFY(session()->state().hasSms());

        syncAwait(session()->updateProfile(QStringLiteral("Ada M.")));
        QCOMPARE(user().value("name").toString(), QStringLiteral("Ada M."));
        QVERIFY(!syncAwait(session()->sessions()).isEmpty());
        QCOMPARE(syncAwait(session()->calendarStatus()).value("connected").toBool(), false);

        const QJsonObject setup = syncAwait(session()->enable2fa());
        QVERIFY(!setup.value("secret").toString().isEmpty());
        syncAwait(session()->confirm2fa(lastCode()));
        QCOMPARE(user().value("two_factor_enabled").toBool(), true);

        syncAwait(session()->logout());
        QVERIFY(!session()->signedIn());
    }

    void messagingAndLiveCall()
    {
        syncAwait(session()->login(QStringLiteral("demo@orvinta.test"), QStringLiteral("demo-pass-123")));
        QCOMPARE(syncAwait(session()->estimateSms(4)), 12);
        const qint64 credit = balance("sms_credit");
        const QJsonObject sent = syncAwait(session()->sendSms({QStringLiteral("+15557654321")}, QStringLiteral("Hi")));
        QCOMPARE(sent.value("status").toString(), QStringLiteral("sent"));
        QCOMPARE(balance("sms_credit"), credit - 1); // sendSms read "/me" again

        QCOMPARE(syncAwait(session()->scheduleSms({QStringLiteral("+15557654321")}, QStringLiteral("Later"),
                                                  QDateTime::currentDateTime().addSecs(3600))).value("recipients").toInt(), 1);
        // One well-formed address and one malformed one, so the reply must split them as one sent
        // and one failed.
        const QJsonObject mail = syncAwait(session()->sendBulkEmail({QStringLiteral("a@example.com"), QStringLiteral("bad")},
                                                                    QStringLiteral("News"), QStringLiteral("Body")));
        QCOMPARE(mail.value("sent").toInt(), 1);
        QCOMPARE(mail.value("failed").toInt(), 1);
        QVERIFY(!syncAwait(session()->aiDraftSms(QStringLiteral("sale friday"), QStringLiteral("natural"))).isEmpty());

        const QJsonObject call = syncAwait(session()->voiceCall({QStringLiteral("+15559990000")}, QStringLiteral("Hello"),
                                                                QStringLiteral("AWS.Polly.Amy-Neural"), false, std::nullopt));
        const QJsonValue id = call.value("id");
        QCOMPARE(syncAwait(session()->getCallStatus(id)).value("status").toString(), QStringLiteral("queued"));
        m_now = m_now.addSecs(6);
        QCOMPARE(syncAwait(session()->getCallStatus(id)).value("status").toString(), QStringLiteral("in_progress"));
        syncAwait(session()->hangupCall(id));
        QCOMPARE(syncAwait(session()->getCallStatus(id)).value("status").toString(), QStringLiteral("completed"));

        const QJsonObject saved = syncAwait(session()->saveTts(QStringLiteral("Greeting"), QStringLiteral("Hello"), QStringLiteral("AWS.Polly.Amy-Neural")));
        syncAwait(session()->updateTts(saved.value("id"), QStringLiteral("Greeting 2"), QStringLiteral("Hello again"), QStringLiteral("AWS.Polly.Amy-Neural")));
        // The list's first entry must carry the updated name, which shows that the update replaced
        // the saved entry in place.
        QCOMPARE(syncAwait(session()->ttsList()).first().toObject().value("name").toString(), QStringLiteral("Greeting 2"));
        syncAwait(session()->deleteTts(saved.value("id")));

        // Import returns how many contacts it added, here the single recipient given.
        QCOMPARE(syncAwait(session()->importContacts({Recipient{QString(), QStringLiteral("+15551230000")}})), 1);
        QCOMPARE(syncAwait(session()->contactsInGroup(202)).size(), 2);
        syncAwait(session()->createReminder(QStringLiteral("sms"), QStringLiteral("Call back"),
                                            QDateTime::currentDateTime().addDays(1), QStringLiteral("+15551234567")));
        syncAwait(session()->markNotificationRead(801));
        QCOMPARE(syncAwait(session()->recordingDetail(1101)).value("summary").toObject().value("action_items").toArray().size(), 2);
    }

    void registrationThroughTheClient()
    {
        // Registration itself does not sign in. The code for verifyEmail is read from the console,
        // and verifying that code is what signs the new account in.
        syncAwait(session()->registerAccount(QStringLiteral("Efua Ansah"), QStringLiteral("efua@example.com"),
                                             QStringLiteral("longenough1"), QString()));
        syncAwait(session()->verifyEmail(QStringLiteral("efua@example.com"), lastCode()));
        QVERIFY(session()->signedIn());
        QVERIFY(!session()->state().phoneVerified());
        // The phone is verified by the same console route: send a code by SMS, then read it back
        // with lastCode.
        syncAwait(session()->phoneSend(QStringLiteral("sms"), QStringLiteral("+233241112222")));
        syncAwait(session()->phoneVerify(lastCode()));
        QVERIFY(session()->state().phoneVerified());
    }
};

QTEST_MAIN(TestStandinClient)
#include "test_standin_client.moc"
