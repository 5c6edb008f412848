// The development stand-in of the service, exercised over real HTTP on 127.0.0.1.
#include "standin_service.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {
// Holds what one exchange left behind. The status comes from the reply's status attribute, so a
// reply that never got a status line, such as one cut off by send()'s 5 s limit, reads 0. The body
// is read whole, and the Content-Type is kept as the service sent it.
struct Answer
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // Parses the body as a JSON object. A body that is an array, a PDF or empty yields an empty
    // object, so a later value() gives an undefined value instead of failing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};
} // namespace

// Each test function gets a fresh service from init(), listening on a port the system picks, with
// its clock and console routed to this object. A test moves time by assigning m_now and reads
// printed codes from m_console; cleanup() ends the service before the next test.
class TestStandin : public QObject
{
    Q_OBJECT

    static constexpr int kIdleMs = 400;

    // The time the service sees. init() resets it, and tests step it forward so that timed state
    // (call progress, transcriptions, scheduled sends) changes without any real waiting.
    QDateTime m_now = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
    // Every line the service printed, oldest first; printedCode() searches it from the end.
    QStringList m_console;
    // Owned through a pointer so that cleanup() can end one test's service and init() can build
    // the next one.
    std::unique_ptr<standin::Service> m_service;
    // One manager serves send() and bearerSchemeInAnyCase(); each reply is deleted with
    // deleteLater() after use.
    QNetworkAccessManager m_net;

    // Sends one request over real HTTP and blocks in a local event loop until the reply finishes
    // or 5 s pass. A non-empty token adds a Bearer header. The body is chosen in order: rawBody if
    // set, else compact JSON of body, else nothing, so the default empty object sends no body at
    // all.
    Answer send(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                const QByteArray &token = {}, const QByteArray &rawBody = {})
    {
        // The path is appended after /api/v1 as given, so it may carry a query string, as
        // "/contacts?group_id=202".
        QNetworkRequest req(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1%2").arg(m_service->port()).arg(path)));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        req.setRawHeader("Accept", "application/json");
        if (!token.isEmpty())
            req.setRawHeader("Authorization", "Bearer " + token);
        // rawBody wins so that requestsAreBounded can send a body that is not a JSON object, or
        // one that is too large.
        const QByteArray payload = !rawBody.isEmpty() ? rawBody
                                   : body.isEmpty()   ? QByteArray()
                                                      : QJsonDocument(body).toJson(QJsonDocument::Compact);
        // A custom request sends whatever verb the caller passes (GET, DELETE, PATCH), so the same
        // helper covers wrong-method cases.
        QNetworkReply *reply = m_net.sendCustomRequest(req, method, payload);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // If the reply hangs, the loop still ends after 5 s, and the reply is read as it stands.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        Answer a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.body = reply->readAll();
        a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        // The reply is only scheduled for deletion; it goes once control returns to an event loop,
        // after its data has been copied out.
        reply->deleteLater();
        return a;
    }

    // Signs in as the demo account and returns its token. It returns an empty token when the login
    // answer has no "token" string, and later calls then fail with 401.
    QByteArray signIn()
    {
        const Answer a = send("POST", QStringLiteral("/auth/login"),
                              {{"email", standin::Service::demoEmail}, {"password", m_service->demoPassword()}});
        return a.json().value("token").toString().toLatin1();
    }

    // The last code the console showed for a purpose ("e-mail verification", "phone verification", ...).
    QString printedCode(const QString &purpose) const
    {
        // Searches newest first, so a code that was sent again wins over an older one for the same
        // purpose.
        for (auto it = m_console.crbegin(); it != m_console.crend(); ++it)
            if (it->contains(purpose)) {
                // The code must be the last six characters of the line, all digits. A line that
                // names the purpose but ends otherwise is skipped, and the search goes on to older
                // lines.
                const auto m = QRegularExpression(QStringLiteral("(\\d{6})$")).match(*it);
                if (m.hasMatch())
                    return m.captured(1);
            }
        // Empty when no line matches; the callers then fail on its size or on the service
        // rejecting it.
        return {};
    }

private slots:
    // QtTest runs this before every test function and every data row. Each one therefore starts
    // from the seeded data, unaffected by earlier changes such as a new password or removed
    // duplicates.
    void init()
    {
        m_now = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
        m_console.clear();
        standin::Options o;
        o.demoPassword = QStringLiteral("demo-pass-123");
        // The lambda reads m_now on each call, so a change to m_now applies to the very next
        // request.
        o.clock = [this] { return m_now; };
        o.console = [this](const QString &line) { m_console << line; };
        // The short idle time lets idleConnectionsAreClosed watch quiet connections close within a
        // few hundred milliseconds.
        o.idleTimeoutMs = kIdleMs;
        m_service = std::make_unique<standin::Service>(o);
        // Port 0 asks for any free port, and port() reports it to send(); a zero return from
        // start() fails the test here.
        QVERIFY(m_service->start(0) != 0);
    }

    // Ends this test's service before init() starts the next one.
    void cleanup() { m_service.reset(); }

    // Each route entry starts with its verb and path. simplified() collapses repeated spaces, and
    // section(' ', 0, 1) keeps only "VERB /path". If the set is as large as the list, no verb and
    // path pair appears twice. The four counts sum to 27+43+4+7 = 81, so every route uses one of
    // these verbs.
    void routeTableHoldsEveryEndpointOnce()
    {
        const QStringList routes = standin::Service::routeList();
        QCOMPARE(routes.size(), 81);
        QSet<QString> unique;
        int get = 0, post = 0, put = 0, del = 0;
        for (const QString &r : routes) {
            unique.insert(r.simplified().section(' ', 0, 1));
            get += r.startsWith("GET ");
            post += r.startsWith("POST ");
            put += r.startsWith("PUT ");
            del += r.startsWith("DELETE ");
        }
        QCOMPARE(unique.size(), 81);
        QCOMPARE(get, 27);
        QCOMPARE(post, 43);
        QCOMPARE(put, 4);
        QCOMPARE(del, 7);
    }

    // A correct login returns a token of at least 32 bytes and the user, already phone-verified.
    // /me with that token returns the profile and a plan whose key is "pro".
    void demoAccountSignsIn()
    {
        const Answer a = send("POST", "/auth/login", {{"email", "demo@orvinta.test"}, {"password", "demo-pass-123"}});
        QCOMPARE(a.status, 200);
        const QByteArray token = a.json().value("token").toString().toLatin1();
        QVERIFY(token.size() >= 32);
        QCOMPARE(a.json().value("user").toObject().value("email").toString(), QStringLiteral("demo@orvinta.test"));
        QVERIFY(a.json().value("user").toObject().value("phone_verified").toBool());

        const Answer me = send("GET", "/me", {}, token);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.json().value("name").toString(), QStringLiteral("Ada Mensah"));
        QCOMPARE(me.json().value("plan").toObject().value("key").toString(), QStringLiteral("pro"));

        // A new sign-in gets a new token; signing out ends only that one, and tokens are never printed.
        const QByteArray second = signIn();
        // Logout ends only the second token. /me with it then gets 401, while the first token
        // still reads /me with 200.
        QVERIFY(second != token);
        QCOMPARE(send("POST", "/auth/logout", {}, second).status, 200);
        QCOMPARE(send("GET", "/me", {}, second).status, 401);
        QCOMPARE(send("GET", "/me", {}, token).status, 200);
        // The first token must not appear in any console line.
        for (const QString &line : m_console)
            QVERIFY(!line.contains(QString::fromLatin1(token)));
    }

    // The rows cover four verbs with no token, plus one made-up bearer; every row expects the same
    // 401 body.
    void privateEndpointsNeedAToken_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("me, no token") << QByteArray("GET") << "/me" << QByteArray();
        QTest::newRow("contacts, no token") << QByteArray("GET") << "/contacts" << QByteArray();
        QTest::newRow("sms send, no token") << QByteArray("POST") << "/sms/send" << QByteArray();
        QTest::newRow("tts delete, no token") << QByteArray("DELETE") << "/tts/901" << QByteArray();
        QTest::newRow("call status, no token") << QByteArray("GET") << "/voice/calls/5" << QByteArray();
        QTest::newRow("invoice, made-up token") << QByteArray("GET") << "/billing/invoices/1301/pdf" << QByteArray("not-a-token");
    }

    void privateEndpointsNeedAToken()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, token);
        const Answer a = send(method, path, {}, token);
        QCOMPARE(a.status, 401);
        // The whole object is compared, so any extra key in the 401 body fails the row.
        QCOMPARE(a.json(), QJsonObject({{"message", "Unauthenticated."}}));
    }

    // Each failure keeps its own shape. A wrong password gets 401 with a message and no token. An
    // unverified account gets 403 with code "email_unverified". A malformed code gets 422 with a
    // list of messages under errors.code.
    void signInFailuresCarryTheirBodies()
    {
        const Answer wrong = send("POST", "/auth/login", {{"email", "demo@orvinta.test"}, {"password", "nope"}});
        QCOMPARE(wrong.status, 401);
        QVERIFY(!wrong.json().value("message").toString().isEmpty());
        QVERIFY(!wrong.json().contains("token"));

        const Answer unverified = send("POST", "/auth/login", {{"email", "unverified@orvinta.test"}, {"password", "demo-pass-123"}});
        QCOMPARE(unverified.status, 403);
        QCOMPARE(unverified.json().value("code").toString(), QStringLiteral("email_unverified"));

        const Answer badCode = send("POST", "/auth/verify-email", {{"email", "unverified@orvinta.test"}, {"code", "000000x"}});
        QCOMPARE(badCode.status, 422);
        QVERIFY(!badCode.json().value("errors").toObject().value("code").toArray().at(0).toString().isEmpty());
    }

    // One 422 can name several fields at once: here the taken e-mail and the short password.
    void registrationVerifiesByPrintedCodes()
    {
        const Answer taken = send("POST", "/auth/register", {{"name", "X"}, {"email", "demo@orvinta.test"}, {"password", "short"}});
        QCOMPARE(taken.status, 422);
        const QJsonObject errors = taken.json().value("errors").toObject();
        QVERIFY(errors.contains("email"));
        QVERIFY(errors.contains("password"));

        // Registration answers 201, but the account cannot sign in (403) until its e-mail is
        // verified.
        QCOMPARE(send("POST", "/auth/register", {{"name", "Efua Ansah"}, {"email", "efua@example.com"}, {"password", "longenough1"}}).status, 201);
        QCOMPARE(send("POST", "/auth/login", {{"email", "efua@example.com"}, {"password", "longenough1"}}).status, 403);
        // The purpose text includes the address, so only the code printed for this account
        // matches.
        const QString code = printedCode("e-mail verification for efua@example.com");
        QCOMPARE(code.size(), 6);
        const Answer verified = send("POST", "/auth/verify-email", {{"email", "efua@example.com"}, {"code", code}});
        QCOMPARE(verified.status, 200);
        const QByteArray token = verified.json().value("token").toString().toLatin1();
        QVERIFY(!token.isEmpty());
        // E-mail verification signs the user in but leaves the phone unverified; the phone steps
        // follow with that token.
        QCOMPARE(verified.json().value("user").toObject().value("phone_verified").toBool(), false);
        // A code works once.
        QCOMPARE(send("POST", "/auth/verify-email", {{"email", "efua@example.com"}, {"code", code}}).status, 422);

        QCOMPARE(send("POST", "/auth/phone/send", {{"phone", "+233241112222"}, {"method", "sms"}}, token).status, 200);
        QCOMPARE(send("POST", "/auth/phone/verify", {{"code", "999999x"}}, token).status, 422);
        // The phone code comes from the console as well. Verifying it sets phone_verified and
        // stores the number that was sent to.
        const Answer phone = send("POST", "/auth/phone/verify", {{"code", printedCode("phone verification")}}, token);
        QCOMPARE(phone.status, 200);
        QVERIFY(phone.json().value("user").toObject().value("phone_verified").toBool());
        QCOMPARE(phone.json().value("user").toObject().value("phone").toString(), QStringLiteral("+233241112222"));
    }

    void passwordResetAndCodeSignIn()
    {
        // Asking for a reset prints a code to the console; the answer does not carry it.
        QCOMPARE(send("POST", "/auth/forgot-password", {{"email", "demo@orvinta.test"}}).status, 200);
        const QString code = printedCode("password reset");
        QVERIFY(!code.isEmpty());
        // The code is valid but the confirmation differs, so the reset fails with errors.password.
        // The same code then succeeds, which shows the failed attempt did not use it up.
        const Answer mismatch = send("POST", "/auth/reset-password", {{"email", "demo@orvinta.test"}, {"code", code}, {"password", "brand-new-pw"}, {"password_confirmation", "other"}});
        QCOMPARE(mismatch.status, 422);
        QVERIFY(mismatch.json().value("errors").toObject().contains("password"));
        QCOMPARE(send("POST", "/auth/reset-password", {{"email", "demo@orvinta.test"}, {"code", code}, {"password", "brand-new-pw"}, {"password_confirmation", "brand-new-pw"}}).status, 200);
        // Signing in with the new password shows the reset took effect.
        QCOMPARE(send("POST", "/auth/login", {{"email", "demo@orvinta.test"}, {"password", "brand-new-pw"}}).status, 200);

        // The identifier is sent with spaces around it and still accepted. The code it prints then
        // works for the bare address.
        QCOMPARE(send("POST", "/auth/otp/request", {{"identifier", "  demo@orvinta.test "}}).status, 200);
        const Answer otp = send("POST", "/auth/otp/login", {{"identifier", "demo@orvinta.test"}, {"code", printedCode("sign-in code")}});
        QCOMPARE(otp.status, 200);
        QVERIFY(!otp.json().value("token").toString().isEmpty());
    }

    // Lists come as a "data" array. Each contact has a numeric id, a string phone, an array of
    // tags and a boolean favorite.
    void listsArriveUnderData()
    {
        const QByteArray token = signIn();
        const Answer contacts = send("GET", "/contacts", {}, token);
        QCOMPARE(contacts.status, 200);
        const QJsonArray data = contacts.json().value("data").toArray();
        QVERIFY(data.size() >= 5);
        for (const QJsonValue &v : data) {
            const QJsonObject c = v.toObject();
            QVERIFY(c.value("id").isDouble());
            QVERIFY(c.value("phone").isString());
            QVERIFY(c.value("tags").isArray());
            QVERIFY(c.value("favorite").isBool());
        }
        // Notifications carry a numeric unread count, and the seeded account starts with some
        // unread.
        const Answer notes = send("GET", "/notifications", {}, token);
        QVERIFY(notes.json().value("unread").isDouble());
        QVERIFY(notes.json().value("unread").toInt() > 0);
        const Answer addons = send("GET", "/addons", {}, token);
        QVERIFY(addons.json().value("data").isArray());
        QVERIFY(addons.json().value("active").isArray());

        // Filtering by group 202 returns exactly two contacts. "%3B" is a URL-encoded ";", so the
        // second group_id is "1;2" and gets 422.
        const Answer group = send("GET", "/contacts?group_id=202", {}, token);
        QCOMPARE(group.json().value("data").toArray().size(), 2);
        QCOMPARE(send("GET", "/contacts?group_id=1%3B2", {}, token).status, 422);
    }

    // Calls move on with the clock, not with requests. The status is computed from the time since
    // the call was placed.
    void callStatusFollowsTime()
    {
        const QByteArray token = signIn();
        const Answer placed = send("POST", "/voice/call", {{"recipients", QJsonArray{"+15559990000"}}, {"message", "Hello"},
                                                           {"voice", "AWS.Polly.Amy-Neural"}, {"record", true}, {"country", "US"}}, token);
        QCOMPARE(placed.status, 200);
        QCOMPARE(placed.json().value("bulk").toBool(), false);
        const qint64 id = placed.json().value("id").toInteger();
        QVERIFY(id > 0);
        const QString path = QStringLiteral("/voice/calls/%1").arg(id);
        // Each step is an offset from the moment of placing, not from the previous step. So the 25
        // s step reads the call 25 s after it was placed.
        const QDateTime start = m_now;
        // Reads at 0, 3, 8 and 25 s must show queued, ringing, in_progress and completed, in that
        // order.
        const struct { int sec; const char *status; } steps[] = {{0, "queued"}, {3, "ringing"}, {8, "in_progress"}, {25, "completed"}};
        for (const auto &s : steps) {
            m_now = start.addSecs(s.sec);
            QCOMPARE(send("GET", path, {}, token).json().value("status").toString(), QString::fromLatin1(s.status));
        }
        // After the 25 s read, the call reports a duration of 15 s.
        QCOMPARE(send("GET", path, {}, token).json().value("duration_sec").toInt(), 15);
        // The recorded call leaves a recording, transcribed a little later.
        QJsonArray recs = send("GET", "/voice/recordings", {}, token).json().value("data").toArray();
        // The newest recording carries the call's own id, and its transcription is still
        // processing.
        QCOMPARE(recs.first().toObject().value("id").toInteger(), id);
        QCOMPARE(recs.first().toObject().value("transcription_status").toString(), QStringLiteral("processing"));
        // 11 s later the same recording shows done, and fetching it by id returns a non-empty
        // transcript.
        m_now = m_now.addSecs(11);
        recs = send("GET", "/voice/recordings", {}, token).json().value("data").toArray();
        QCOMPARE(recs.first().toObject().value("transcription_status").toString(), QStringLiteral("done"));
        QVERIFY(!send("GET", QStringLiteral("/voice/recordings/%1").arg(id), {}, token).json().value("data").toObject().value("transcript").toString().isEmpty());

        // Hanging up while it rings cancels it for good.
        const qint64 second = send("POST", "/voice/call", {{"recipients", QJsonArray{"+15559990001"}}, {"message", "Hi"}, {"voice", "v"}, {"record", false}}, token)
                                  .json().value("id").toInteger();
        // 3 s after placing, the second call is in the ringing window by the table above. After
        // the hangup, even 60 s on, it stays canceled instead of going on to completed.
        m_now = m_now.addSecs(3);
        QCOMPARE(send("POST", QStringLiteral("/voice/calls/%1/hangup").arg(second), {}, token).status, 200);
        m_now = m_now.addSecs(60);
        QCOMPARE(send("GET", QStringLiteral("/voice/calls/%1").arg(second), {}, token).json().value("status").toString(), QStringLiteral("canceled"));
    }

    // Each write is checked by a later read of another endpoint, which shows the service keeps
    // state across requests within one test.
    void changesShowInLaterReads()
    {
        const QByteArray token = signIn();
        // The wallet balances before any spending, used as the baseline for the checks below.
        const QJsonObject before = send("GET", "/me", {}, token).json().value("wallet").toObject().value("balances").toObject();

        const Answer added = send("POST", "/contacts", {{"name", "Yaw Darko"}, {"phone", "+233 20 555 0101"}, {"source", "manual"},
                                                        {"email", ""}, {"company", ""}, {"notes", ""}, {"tags", QJsonArray{"Leads"}}}, token);
        QCOMPARE(added.status, 201);
        // The new contact's id comes back under "data" and must show up in the full contact list.
        const qint64 contactId = added.json().value("data").toObject().value("id").toInteger();
        bool found = false;
        for (const QJsonValue &v : send("GET", "/contacts", {}, token).json().value("data").toArray())
            found |= v.toObject().value("id").toInteger() == contactId;
        QVERIFY(found);

        // Three recipients make the send a bulk one.
        const Answer sent = send("POST", "/sms/send", {{"recipients", QJsonArray{"+1555", "+233201234567", "+15557654321"}},
                                                       {"body", "Hello"}, {"country", "US"}}, token);
        QCOMPARE(sent.status, 200);
        QCOMPARE(sent.json().value("bulk").toBool(), true);
        QCOMPARE(sent.json().value("sent").toInt(), 2); // the first number is too short to deliver
        const QJsonObject after = send("GET", "/me", {}, token).json().value("wallet").toObject().value("balances").toObject();
        // Credit falls by the number delivered (2), not the number asked for (3).
        QCOMPARE(after.value("sms_credit").toInt(), before.value("sms_credit").toInt() - 2);
        // History lists newest first, so its first entry is the last recipient in the request.
        QCOMPARE(send("GET", "/sms/history", {}, token).json().value("data").toArray().first().toObject().value("to").toString(), QStringLiteral("+15557654321"));

        QCOMPARE(send("POST", "/wallet/topup", {{"amount_minor", 1500}}, token).status, 200);
        const QJsonObject topped = send("GET", "/me", {}, token).json().value("wallet").toObject().value("balances").toObject();
        // A top-up of 1500 raises cash by exactly 1500, and the wallet activity shows the top-up
        // first.
        QCOMPARE(topped.value("cash").toInt(), before.value("cash").toInt() + 1500);
        QCOMPARE(send("GET", "/wallet/activity", {}, token).json().value("data").toArray().first().toObject().value("type").toString(), QStringLiteral("topup"));

        const int unread = send("GET", "/notifications", {}, token).json().value("unread").toInt();
        // Marking notification 801 read lowers the unread count by exactly one.
        QCOMPARE(send("POST", "/notifications/801/read", {}, token).status, 200);
        QCOMPARE(send("GET", "/notifications", {}, token).json().value("unread").toInt(), unread - 1);
    }

    // Dedupe removes two contacts and keeps the lower ids (101, 102) over their copies (107, 109).
    // It also drops a removed copy from group 201, whose count goes from 5 to 4.
    void duplicatesMergeKeepingTheOldest()
    {
        const QByteArray token = signIn();
        // Returns -1 when group 201 is missing from the list, which fails both comparisons.
        auto newsletterCount = [&] {
            for (const QJsonValue &v : send("GET", "/contact-groups", {}, token).json().value("data").toArray())
                if (v.toObject().value("id").toInt() == 201)
                    return v.toObject().value("contacts_count").toInt();
            return -1;
        };
        QCOMPARE(newsletterCount(), 5);
        // Two duplicates before; after dedupe reports two removed, none remain.
        QCOMPARE(send("GET", "/contacts/duplicates", {}, token).json().value("count").toInt(), 2);
        QCOMPARE(send("POST", "/contacts/dedupe", {}, token).json().value("removed").toInt(), 2);
        QCOMPARE(send("GET", "/contacts/duplicates", {}, token).json().value("count").toInt(), 0);
        QSet<qint64> ids;
        for (const QJsonValue &v : send("GET", "/contacts", {}, token).json().value("data").toArray())
            ids.insert(v.toObject().value("id").toInteger());
        QVERIFY(ids.contains(101) && ids.contains(102));
        QVERIFY(!ids.contains(107) && !ids.contains(109));
        // The removed copy leaves its group too.
        QCOMPARE(newsletterCount(), 4);
    }

    // Schedules and reminders fire when the clock passes their time; moving m_now 601 s past the
    // start crosses the 600 s mark.
    void scheduledItemsRunWhenDue()
    {
        const QByteArray token = signIn();
        // Times are sent as ISO strings with milliseconds. The scheduled_at check below compares
        // strings, so the service must return them in exactly this form.
        const QString past = m_now.addSecs(-3600).toString(Qt::ISODateWithMs);
        const QString soon = m_now.addSecs(600).toString(Qt::ISODateWithMs);
        // A send time an hour in the past gets 422, with the error under send_at.
        const Answer late = send("POST", "/sms/schedule", {{"recipients", QJsonArray{"+15557654321"}}, {"body", "Hi"}, {"send_at", past}}, token);
        QCOMPARE(late.status, 422);
        QVERIFY(late.json().value("errors").toObject().contains("send_at"));
        const Answer ok = send("POST", "/sms/schedule", {{"recipients", QJsonArray{"+15557654321", "+233201234567"}}, {"body", "Hi"}, {"send_at", soon}}, token);
        QCOMPARE(ok.json().value("recipients").toInt(), 2);
        QJsonObject first = send("GET", "/campaigns/scheduled", {}, token).json().value("data").toArray().first().toObject();
        QCOMPARE(first.value("status").toString(), QStringLiteral("scheduled"));
        QCOMPARE(first.value("scheduled_at").toString(), soon);

        const Answer reminder = send("POST", "/reminders", {{"channel", "sms"}, {"to_number", "+15551234567"}, {"message", "Call back"},
                                                            {"remind_at", soon}, {"timezone", "UTC"}}, token);
        QCOMPARE(reminder.status, 201);
        const qint64 reminderId = reminder.json().value("data").toObject().value("id").toInteger();

        // One second past the send time, the scheduled campaign reads sent.
        m_now = m_now.addSecs(601);
        first = send("GET", "/campaigns/scheduled", {}, token).json().value("data").toArray().first().toObject();
        QCOMPARE(first.value("status").toString(), QStringLiteral("sent"));
        // A reminder that has gone out can no longer be cancelled.
        QCOMPARE(send("DELETE", QStringLiteral("/reminders/%1").arg(reminderId), {}, token).status, 422);
        // Reminder 1002 is seeded and still pending, so deleting it succeeds.
        QCOMPARE(send("DELETE", "/reminders/1002", {}, token).status, 200);
    }

    // Screens read errors in several shapes. Promo and 2FA errors come as a single "error" string,
    // e-mail errors as an array under "errors", and plan limits as a 403 with a "code".
    void errorShapesTheScreensRead()
    {
        const QByteArray token = signIn();
        QCOMPARE(send("POST", "/wallet/redeem-promo", {{"code", "NOPE"}}, token).json().value("error").toString(), QStringLiteral("Invalid or expired promo code"));
        // A lowercase promo code is redeemed, so codes match without regard to case. Redeeming it
        // again in capitals gets 422.
        const Answer promo = send("POST", "/wallet/redeem-promo", {{"code", "sms100"}}, token);
        QCOMPARE(promo.json().value("redeemed").toObject(), QJsonObject({{"amount", 100}, {"sub", "sms_credit"}}));
        QCOMPARE(send("POST", "/wallet/redeem-promo", {{"code", "SMS100"}}, token).status, 422);

        const Answer mail = send("POST", "/email/send", {{"recipients", QJsonArray{"not-an-address"}}, {"subject", "Hi"}, {"body", "Text"}}, token);
        QCOMPARE(mail.status, 422);
        QVERIFY(mail.json().value("errors").isArray());

        // After the plan is switched to free, a recorded call is refused with 403 and code
        // "plan_upgrade_required".
        QCOMPARE(send("POST", "/account/dev-plan", {{"key", "free"}}, token).status, 200);
        const Answer rec = send("POST", "/voice/call", {{"recipients", QJsonArray{"+15559990000"}}, {"message", "Hello"}, {"voice", "v"}, {"record", true}}, token);
        QCOMPARE(rec.status, 403);
        QCOMPARE(rec.json().value("code").toString(), QStringLiteral("plan_upgrade_required"));
        QCOMPARE(send("POST", "/auth/2fa/confirm", {{"code", "12"}}, token).json().value("error").toString(), QStringLiteral("Invalid code"));
    }

    // Each row pairs a bad request with the status it must get. Ids that are not plain
    // non-negative numbers, or too large for 64 bits, get 404 like unknown paths. A known path
    // with an unused verb gets 405, a JSON array body 400, and an oversized body 413.
    void requestsAreBounded_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("status");
        QTest::newRow("id with letters") << QByteArray("GET") << "/voice/calls/12a" << QByteArray() << 404;
        QTest::newRow("negative id") << QByteArray("GET") << "/voice/calls/-3" << QByteArray() << 404;
        QTest::newRow("huge id") << QByteArray("DELETE") << "/tts/99999999999999999999" << QByteArray() << 404;
        QTest::newRow("unknown path") << QByteArray("GET") << "/admin" << QByteArray() << 404;
        QTest::newRow("wrong method") << QByteArray("PATCH") << "/contacts/101" << QByteArray() << 405;
        QTest::newRow("not an object") << QByteArray("POST") << "/contacts" << QByteArray("[1,2]") << 400;
        // 300 × 1024 'a' bytes wrapped in a JSON object.
        QTest::newRow("too large") << QByteArray("POST") << "/contacts"
                                   << QByteArray("{\"name\":\"") + QByteArray(300 * 1024, 'a') + "\"}" << 413;
    }

    void requestsAreBounded()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, raw);
        QFETCH(int, status);
        const QByteArray token = signIn();
        // Only a body over the service's limit takes this branch; it calls dispatch() directly
        // with the full path and the Authorization header.
        if (raw.size() > standin::Service::maxBodyBytes) {
            // Over the wire such a body is refused from its head (headIsScreenedBeforeTheBody);
            // the request handling refuses it as well.
            QCOMPARE(m_service->dispatch(method, QStringLiteral("/api/v1") + path, {}, "Bearer " + token, raw).status, status);
            return;
        }
        QCOMPARE(send(method, path, {}, token, raw).status, status);
    }

    // The invoice must be a PDF that holds together. It starts with a PDF header, ends with %%EOF,
    // and its cross-reference table points at real objects.
    void invoiceIsAPdf()
    {
        const QByteArray token = signIn();
        const QJsonArray invoices = send("GET", "/billing/history", {}, token).json().value("data").toArray();
        QVERIFY(!invoices.isEmpty());
        const Answer pdf = send("GET", QStringLiteral("/billing/invoices/%1/pdf").arg(invoices.first().toObject().value("id").toInteger()), {}, token);
        QCOMPARE(pdf.status, 200);
        QCOMPARE(pdf.contentType, QByteArray("application/pdf"));
        QVERIFY(pdf.body.startsWith("%PDF-1.4"));
        QVERIFY(pdf.body.trimmed().endsWith("%%EOF"));
        // The cross-reference offsets point at their objects.
        const qsizetype xref = pdf.body.mid(pdf.body.lastIndexOf("startxref") + 10).trimmed().split('\n').first().toLongLong();
        QVERIFY(pdf.body.mid(xref).startsWith("xref"));
        const QList<QByteArray> rows = pdf.body.mid(xref).split('\n');
        // The xref rows are "xref", a subsection header, the entry for object 0, then object 1's
        // entry, whose first 10 characters are its byte offset. That offset must land on "1 0
        // obj".
        QVERIFY(pdf.body.mid(rows.at(3).left(10).toLongLong()).startsWith("1 0 obj"));
        // An invoice id the account does not have gets 404.
        QCOMPARE(send("GET", "/billing/invoices/4242/pdf", {}, token).status, 404);
    }

    // The head alone settles a request without a valid bearer, or with a body over the limit:
    // the answer comes before the body is sent, and the connection closes.
    void headIsScreenedBeforeTheBody_data()
    {
        // "Bearer " alone marks a row that needs a real token. Tokens exist only once init() has
        // started this test's service, so the row cannot hold one.
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("no token") << QByteArray() << QByteArray("/contacts/import") << 401;
        QTest::newRow("unknown token") << QByteArray("Bearer nope") << QByteArray("/contacts/import") << 401;
        QTest::newRow("valid token, body too large") << QByteArray("Bearer ") << QByteArray("/contacts/import") << 413;
        QTest::newRow("public route, body too large") << QByteArray() << QByteArray("/auth/login") << 413;
    }
    void headIsScreenedBeforeTheBody()
    {
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        // Completes the marker with a fresh token from this test's service.
        if (authorization == "Bearer ")
            authorization += signIn();
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_service->port());
        QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 3000));
        // The head declares a very large Content-Length, but only a few body bytes follow. The
        // answer must arrive without waiting for the rest of the body.
        QByteArray head = "POST /api/v1" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                          "Content-Length: 314572800\r\n";
        if (!authorization.isEmpty())
            head += "Authorization: " + authorization + "\r\n";
        socket.write(head + "\r\n{\"contacts\":[");
        QByteArray answer;
        // Collects reads until the answer's head ends; the 3 s limit fails the row if nothing
        // comes.
        QVERIFY(QTest::qWaitFor([&] {
            answer += socket.readAll();
            return answer.contains("\r\n\r\n");
        }, 3000));
        // Only the status line is checked; on failure the whole answer is printed.
        QVERIFY2(answer.startsWith("HTTP/1.1 " + QByteArray::number(status)), answer.constData());
        // After answering, the service closes the connection, even though the declared body never
        // came.
        QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 3000));
    }

    // The scheme word is matched without regard to case; each spelling must reach /me with 200.
    void bearerSchemeInAnyCase()
    {
        const QByteArray token = signIn();
        // Each literal converts to a QByteArray for the iteration, so scheme + ' ' + token builds
        // the header value.
        for (const QByteArray scheme : {"Bearer", "bearer", "BEARER"}) {
            QNetworkRequest req(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/me").arg(m_service->port())));
            req.setRawHeader("Authorization", scheme + ' ' + token);
            QNetworkReply *reply = m_net.get(req);
            QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            reply->deleteLater();
        }
    }

    // Connections that go quiet are closed after the idle time: ones that never sent a byte, one
    // stopped inside its head or its body, and a kept-alive one after its answer. A connection in
    // use is not, however long it lives.
    void idleConnectionsAreClosed()
    {
        // Four kinds of quiet connection: nothing sent, a head cut off, a full head with a body
        // cut short of its declared 100 bytes, and a whole GET that is answered and then kept
        // alive.
        const QByteArray token = signIn();
        const QByteArray get = "GET /api/v1/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
        const QList<QByteArray> sent{QByteArray(), QByteArray("GET /api/v1/me HTTP/1.1\r\nHost: 12"),
                                     "POST /api/v1/contacts/import HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token
                                         + "\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"conta",
                                     get};
        std::vector<std::unique_ptr<QTcpSocket>> quiet;
        // i % 4 cycles through the kinds, so 50 sockets give 13 of the first two kinds and 12 of
        // the last two.
        for (int i = 0; i < 50; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, m_service->port());
            QVERIFY(socket->waitForConnected(3000));
            socket->write(sent.at(i % sent.size()));
            quiet.push_back(std::move(socket));
        }
        // A busy connection: one request every quarter of the idle time, for twice the idle time.
        QTcpSocket busy;
        busy.connectToHost(QHostAddress::LocalHost, m_service->port());
        QVERIFY(busy.waitForConnected(3000));
        QElapsedTimer clock;
        clock.start();
        int answered = 0;
        // The loop runs for 2 × 400 = 800 ms. Each round is one request, its answer and a 100 ms
        // pause, so the busy connection is never silent for the idle time.
        while (clock.elapsed() < 2 * kIdleMs) {
            busy.write(get);
            QByteArray answer;
            QVERIFY(QTest::qWaitFor([&] {
                answer += busy.readAll();
                // The answer counts as complete once its head has ended and the data so far ends
                // with "}", the end of the JSON body.
                return answer.contains("\r\n\r\n") && answer.endsWith("}");
            }, 3000));
            QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
            ++answered;
            QTest::qWait(kIdleMs / 4);
        }
        QVERIFY(answered >= 4);
        // At least four answers came back, and the busy connection is still open after twice the
        // idle time.
        QCOMPARE(busy.state(), QAbstractSocket::ConnectedState);
        // Every quiet connection, of each kind, must be closed by the service within 5 s.
        QVERIFY(QTest::qWaitFor([&] {
            return std::all_of(quiet.begin(), quiet.end(),
                               [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; });
        }, 5000));
        // The busy one goes the same way once it falls silent.
        QVERIFY(QTest::qWaitFor([&] { return busy.state() == QAbstractSocket::UnconnectedState; }, 5000));
    }

    // Amounts in minor units must be whole numbers. Every field given a fraction gets 422, even
    // when its neighbour is valid or null. The final request with whole values succeeds, which
    // shows the refusals came from the fractions.
    void wholeAmountsRefuseFractions()
    {
        const QByteArray token = signIn();
        QCOMPARE(send("PUT", "/wallet/limits", {{"daily_spend_limit_minor", 0.5}, {"low_balance_threshold_minor", QJsonValue::Null}},
                      token).status, 422);
        QCOMPARE(send("PUT", "/wallet/limits", {{"daily_spend_limit_minor", 500}, {"low_balance_threshold_minor", 0.5}},
                      token).status, 422);
        QCOMPARE(send("POST", "/wallet/topup", {{"amount_minor", 1000.5}}, token).status, 422);
        QCOMPARE(send("POST", "/sms/estimate", {{"country", "US"}, {"recipients", 2.5}}, token).status, 422);
        QCOMPARE(send("PUT", "/wallet/limits", {{"daily_spend_limit_minor", 500}, {"low_balance_threshold_minor", 200}},
                      token).status, 200);
    }
};

// Runs the tests with a non-GUI application object; an event loop for the sockets and network
// replies is all they need.
QTEST_GUILESS_MAIN(TestStandin)
#include "test_standin.moc"
