// Sign-in, verification, account and security operations over real HTTP.
#include "support/ops_fixture.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

namespace {
// Maps an operation name to the matching SessionNotifier call, blocks on it with syncAwait and
// returns its result as JSON. Calls that give nothing back return null. The list a must hold at
// least as many entries as the chosen operation reads, because entries are indexed without a size
// check.
QJsonValue run(SessionNotifier *s, const QString &op, const QStringList &a)
{
    // Turns an optional string into either that string or JSON null. calendarConnectUrl uses it,
    // so a reply with no url becomes null, as the "calendarConnectUrl none" row expects.
    auto optText = [](const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); };
    // login hands nothing back to the caller. Its effect is the stored token and user, which
    // loginStoresTokenAndUser checks separately.
    if (op == "login") { syncAwait(s->login(a[0], a[1])); return QJsonValue::Null; }
    if (op == "otpRequest") return syncAwait(s->otpRequest(a[0]));
    if (op == "otpLogin") return syncAwait(s->otpLogin(a[0], a[1]));
    if (op == "register") return syncAwait(s->registerAccount(a[0], a[1], a[2], a[3]));
    if (op == "verifyEmail") return syncAwait(s->verifyEmail(a[0], a[1]));
    if (op == "resendCode") return syncAwait(s->resendCode(a[0]));
    if (op == "forgotPassword") return syncAwait(s->forgotPassword(a[0]));
    if (op == "resetPassword") return syncAwait(s->resetPassword(a[0], a[1], a[2]));
    if (op == "phoneSend") return syncAwait(s->phoneSend(a[0], a[1]));
    if (op == "phoneVerify") { syncAwait(s->phoneVerify(a[0])); return QJsonValue::Null; }
    if (op == "logout") { syncAwait(s->logout()); return QJsonValue::Null; }
    if (op == "enable2fa") return syncAwait(s->enable2fa());
    if (op == "confirm2fa") { syncAwait(s->confirm2fa(a[0])); return QJsonValue::Null; }
    if (op == "disable2fa") { syncAwait(s->disable2fa(a[0])); return QJsonValue::Null; }
    if (op == "deleteAccount") { syncAwait(s->deleteAccount()); return QJsonValue::Null; }
    if (op == "updateProfile") { syncAwait(s->updateProfile(a[0])); return QJsonValue::Null; }
    if (op == "changePassword") { syncAwait(s->changePassword(a[0], a[1])); return QJsonValue::Null; }
    if (op == "reportCountry") { syncAwait(s->reportCountry(a[0])); return QJsonValue::Null; }
    if (op == "callerIdSend") return syncAwait(s->callerIdSend(a[0]));
    if (op == "callerIdVerify") { syncAwait(s->callerIdVerify(a[0])); return QJsonValue::Null; }
    if (op == "callerIdRemove") { syncAwait(s->callerIdRemove()); return QJsonValue::Null; }
    if (op == "sessions") return syncAwait(s->sessions());
    if (op == "revokeOtherSessions") { syncAwait(s->revokeOtherSessions()); return QJsonValue::Null; }
    if (op == "devices") return syncAwait(s->devices());
    // The id argument is parsed as JSON, so "7" arrives as a number and "'8'" as a string.
    // deleteDevice must accept both as integer ids and refuse everything else.
    if (op == "deleteDevice") { syncAwait(s->deleteDevice(jsonValue(a[0]))); return QJsonValue::Null; }
    if (op == "calendarStatus") return syncAwait(s->calendarStatus());
    if (op == "calendarConnectUrl") return optText(syncAwait(s->calendarConnectUrl()));
    if (op == "calendarDisconnect") { syncAwait(s->calendarDisconnect()); return QJsonValue::Null; }
    // The created count is widened to double so QJsonValue can hold it; for example, a reply of
    // {'created':3} becomes 3.
    if (op == "calendarSync") return double(syncAwait(s->calendarSync()));
    // A misspelled operation name in a data row aborts the whole run instead of passing silently.
    // The return after it only satisfies the function's return type.
    qFatal("unknown op %s", qPrintable(op));
    return {};
}

// A user in single-quoted form, passed through j. userStoringOperations_data wraps it as the user
// field of a reply. Its name, Ada, differs from the signed-in user's name, Ada Obi, so a replaced
// user shows up in the checks.
const char *kUser = "{'name':'Ada','phone_verified':true}";
} // namespace

// Each slot builds a TestScope, scripts replies on t.service and then checks three things: the
// HTTP request SessionNotifier sent, the value it returned, and the session and secure-store state
// left behind.
class OpsAuthTest : public QObject
{
    Q_OBJECT

private slots:
    // What each operation sends and what it hands back.
    void requestsAndResults_data()
    {
        // From the rows below, each row supplies, in order: the operation, its arguments, the
        // canned reply, and the expected method, path, request body (an empty QByteArray means no
        // body) and result.
        addRequestColumns();

        // Shared by the login and otpLogin rows; it carries both a token and a user object.
        const QByteArray authReply = j("{'token':'t2','user':{'name':'Ada'}}");
        // login sends email and password exactly as typed, surrounding spaces included. Its result
        // is null because run discards it.
        QTest::newRow("login untrimmed") << "login" << args({" a@b.c ", " pw "}) << authReply << QByteArray("POST")
            << "/auth/login" << j("{'email':' a@b.c ','password':' pw '}") << j("null");
        // Unlike login, otpRequest trims the identifier before sending, and it returns the
        // server's message text.
        QTest::newRow("otpRequest trims") << "otpRequest" << args({"  a@b.c  "}) << j("{'message':'Sent!'}")
            << QByteArray("POST") << "/auth/otp/request" << j("{'identifier':'a@b.c'}") << j("'Sent!'");
        // With no message key, the fixed fallback text is returned instead.
        QTest::newRow("otpRequest fallback") << "otpRequest" << args({"x"}) << j("{}") << QByteArray("POST")
            << "/auth/otp/request" << j("{'identifier':'x'}") << j("'A code has been sent.'");
        // A null message is treated like a missing one and also yields the fallback.
        QTest::newRow("otpRequest null message") << "otpRequest" << args({"x"}) << j("{'message':null}")
            << QByteArray("POST") << "/auth/otp/request" << j("{'identifier':'x'}") << j("'A code has been sent.'");
        // Only an absent or null message falls back. An empty string is returned as it is.
        QTest::newRow("otpRequest empty message kept") << "otpRequest" << args({"x"}) << j("{'message':''}")
            << QByteArray("POST") << "/auth/otp/request" << j("{'identifier':'x'}") << j("''");
        // Both identifier and code are trimmed. The result is true because the reply holds a
        // token.
        QTest::newRow("otpLogin trims, token") << "otpLogin" << args({" +1555 ", " 123456 "}) << authReply
            << QByteArray("POST") << "/auth/otp/login" << j("{'identifier':'+1555','code':'123456'}") << j("true");
        // A null token gives false, the same as a missing token in the next row.
        QTest::newRow("otpLogin null token") << "otpLogin" << args({"a", "1"}) << j("{'token':null}")
            << QByteArray("POST") << "/auth/otp/login" << j("{'identifier':'a','code':'1'}") << j("false");
        QTest::newRow("otpLogin no token") << "otpLogin" << args({"a", "1"}) << j("{'message':'check'}")
            << QByteArray("POST") << "/auth/otp/login" << j("{'identifier':'a','code':'1'}") << j("false");
        // register adds the phone when one is given and returns the reply body unchanged.
        QTest::newRow("register with phone") << "register" << args({"Ada", "a@b.c", "Pw1!", "+15550001"})
            << j("{'id':5}") << QByteArray("POST") << "/auth/register"
            << j("{'name':'Ada','email':'a@b.c','password':'Pw1!','phone':'+15550001'}") << j("{'id':5}");
        // An empty phone is left out of the body entirely rather than sent as an empty string.
        QTest::newRow("register empty phone") << "register" << args({"Ada", "a@b.c", "Pw1!", ""}) << j("{}")
            << QByteArray("POST") << "/auth/register" << j("{'name':'Ada','email':'a@b.c','password':'Pw1!'}")
            << j("{}");
        // verifyEmail returns the whole reply object; verifyEmailStoresOnlyWithToken covers how it
        // affects the session.
        QTest::newRow("verifyEmail body back") << "verifyEmail" << args({"a@b.c", "111"})
            << j("{'verified':true}") << QByteArray("POST") << "/auth/verify-email"
            << j("{'email':'a@b.c','code':'111'}") << j("{'verified':true}");
        // resendCode ignores an empty reply and returns its own fixed message.
        QTest::newRow("resendCode") << "resendCode" << args({"a@b.c"}) << j("{}") << QByteArray("POST")
            << "/auth/resend-code" << j("{'email':'a@b.c'}") << j("'A new code has been sent.'");
        // forgotPassword returns the same neutral text whatever the reply holds when no message is
        // given.
        QTest::newRow("forgotPassword") << "forgotPassword" << args({"a@b.c"}) << j("{}") << QByteArray("POST")
            << "/auth/forgot-password" << j("{'email':'a@b.c'}")
            << j("'If an account exists, a reset code has been sent.'");
        // The new password is sent twice, the second time as password_confirmation. A numeric
        // message such as 7 comes back as the text '7'.
        QTest::newRow("resetPassword") << "resetPassword" << args({"a@b.c", "9", "N3w!"}) << j("{'message':7}")
            << QByteArray("POST") << "/auth/reset-password"
            << j("{'email':'a@b.c','code':'9','password':'N3w!','password_confirmation':'N3w!'}") << j("'7'");
        // With no message in the reply, resetPassword falls back to its fixed text.
        QTest::newRow("resetPassword fallback") << "resetPassword" << args({"a", "9", "p"}) << j("{}")
            << QByteArray("POST") << "/auth/reset-password"
            << j("{'email':'a','code':'9','password':'p','password_confirmation':'p'}")
            << j("'Your password has been reset.'");
        // The arguments are given as method then phone, but the body lists phone first. The reply
        // has no message, so the fallback text is returned.
        QTest::newRow("phoneSend with phone") << "phoneSend" << args({"sms", "+15550001"}) << j("{}")
            << QByteArray("POST") << "/auth/phone/send" << j("{'phone':'+15550001','method':'sms'}")
            << j("'A verification code has been sent to your phone.'");
        // An empty phone is dropped from the body, leaving only the method. A message in the reply
        // replaces the fallback text.
        QTest::newRow("phoneSend empty phone") << "phoneSend" << args({"call", ""}) << j("{'message':'Calling'}")
            << QByteArray("POST") << "/auth/phone/send" << j("{'method':'call'}") << j("'Calling'");
        QTest::newRow("phoneVerify") << "phoneVerify" << args({"4321"}) << j("{}") << QByteArray("POST")
            << "/auth/phone/verify" << j("{'code':'4321'}") << j("null");
        // logout sends a POST with no body at all.
        QTest::newRow("logout") << "logout" << args({}) << j("{}") << QByteArray("POST") << "/auth/logout"
            << QByteArray() << j("null");
        // enable2fa returns the reply object itself; it is compared against the expected object
        // written here.
        QTest::newRow("enable2fa") << "enable2fa" << args({}) << j("{'secret':'S','otpauth_url':'u'}")
            << QByteArray("POST") << "/auth/2fa/enable" << QByteArray() << j("{'otpauth_url':'u','secret':'S'}");
        // Account deletion is a DELETE on /me with no body.
        QTest::newRow("deleteAccount") << "deleteAccount" << args({}) << j("{}") << QByteArray("DELETE") << "/me"
            << QByteArray() << j("null");
        // The profile name is sent untrimmed.
        QTest::newRow("updateProfile untrimmed") << "updateProfile" << args({" Ada O "}) << j("{'user':{'name':'Ada O'}}")
            << QByteArray("PUT") << "/me/profile" << j("{'name':' Ada O '}") << j("null");
        // changePassword repeats the new password as new_password_confirmation.
        QTest::newRow("changePassword") << "changePassword" << args({"old", "new"}) << j("{}") << QByteArray("POST")
            << "/me/password" << j("{'current_password':'old','new_password':'new','new_password_confirmation':'new'}")
            << j("null");
        QTest::newRow("reportCountry") << "reportCountry" << args({"NG"}) << j("{}") << QByteArray("POST")
            << "/me/country" << j("{'country':'NG'}") << j("null");
        // callerIdSend sends only the method and falls back to a fixed message.
        QTest::newRow("callerIdSend") << "callerIdSend" << args({"call"}) << j("{}") << QByteArray("POST")
            << "/me/caller-id/send" << j("{'method':'call'}") << j("'A verification code has been sent.'");
        QTest::newRow("callerIdVerify") << "callerIdVerify" << args({"77"}) << j("{}") << QByteArray("POST")
            << "/me/caller-id/verify" << j("{'code':'77'}") << j("null");
        QTest::newRow("callerIdRemove") << "callerIdRemove" << args({}) << j("{}") << QByteArray("DELETE")
            << "/me/caller-id" << QByteArray() << j("null");
        // sessions unwraps the data array from the reply.
        QTest::newRow("sessions") << "sessions" << args({}) << j("{'data':[{'id':1}]}") << QByteArray("GET")
            << "/sessions" << QByteArray() << j("[{'id':1}]");
        // A reply with no data key gives an empty array, not an error.
        QTest::newRow("sessions no data") << "sessions" << args({}) << j("{}") << QByteArray("GET") << "/sessions"
            << QByteArray() << j("[]");
        QTest::newRow("revokeOtherSessions") << "revokeOtherSessions" << args({}) << j("{}") << QByteArray("POST")
            << "/sessions/revoke-others" << QByteArray() << j("null");
        // A null data value also gives an empty array for devices.
        QTest::newRow("devices no data") << "devices" << args({}) << j("{'data':null}") << QByteArray("GET")
            << "/devices" << QByteArray() << j("[]");
        // A numeric id is placed directly into the path.
        QTest::newRow("deleteDevice 7") << "deleteDevice" << args({"7"}) << j("{}") << QByteArray("DELETE")
            << "/devices/7" << QByteArray() << j("null");
        // Numeric text such as '8' is also accepted and produces the same kind of integer path.
        QTest::newRow("deleteDevice numeric text") << "deleteDevice" << args({"'8'"}) << j("{}")
            << QByteArray("DELETE") << "/devices/8" << QByteArray() << j("null");
        // calendarStatus returns the object found under data.
        QTest::newRow("calendarStatus") << "calendarStatus" << args({}) << j("{'data':{'connected':true}}")
            << QByteArray("GET") << "/calendar/status" << QByteArray() << j("{'connected':true}");
        QTest::newRow("calendarConnectUrl") << "calendarConnectUrl" << args({}) << j("{'url':'https://g/x'}")
            << QByteArray("GET") << "/calendar/connect" << QByteArray() << j("'https://g/x'");
        // With no url in the reply, run reports null through optText.
        QTest::newRow("calendarConnectUrl none") << "calendarConnectUrl" << args({}) << j("{}") << QByteArray("GET")
            << "/calendar/connect" << QByteArray() << j("null");
        QTest::newRow("calendarDisconnect") << "calendarDisconnect" << args({}) << j("{}") << QByteArray("DELETE")
            << "/calendar/disconnect" << QByteArray() << j("null");
        // calendarSync returns the created count.
        QTest::newRow("calendarSync") << "calendarSync" << args({}) << j("{'created':3}") << QByteArray("POST")
            << "/calendar/sync" << QByteArray() << j("3");
        // A missing created count gives 0.
        QTest::newRow("calendarSync no created") << "calendarSync" << args({}) << j("{}") << QByteArray("POST")
            << "/calendar/sync" << QByteArray() << j("0");
    }
    void requestsAndResults()
    {
        // Runs every row above through run. The object passed alongside is a user with only the
        // name Ada.
        checkRequestAndResult(run, QJsonObject{{"name", "Ada"}});
    }

    // Errors reach the caller unchanged and the session stays as it was.
    void httpErrorsPropagate_data()
    {
        // These rows name only the request that should fail. The test itself gives every row the
        // same 422 reply.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("a");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("login") << "login" << args({"a", "b"}) << QByteArray("POST") << "/auth/login";
        // If deleteAccount fails, the user must stay signed in.
        QTest::newRow("deleteAccount") << "deleteAccount" << args({}) << QByteArray("DELETE") << "/me";
        // If confirm2fa fails, it must not go on to refresh the user, which the GET /me count
        // checks.
        QTest::newRow("confirm2fa") << "confirm2fa" << args({"1"}) << QByteArray("POST") << "/auth/2fa/confirm";
        QTest::newRow("updateProfile") << "updateProfile" << args({"x"}) << QByteArray("PUT") << "/me/profile";
        QTest::newRow("calendarSync") << "calendarSync" << args({}) << QByteArray("POST") << "/calendar/sync";
    }
    void httpErrorsPropagate()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, a);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        TestScope t;
        // Signing in with a known token gives a user named Ada Obi, which the checks afterwards
        // compare against.
        t.signIn(QStringLiteral("tok-1"));
        // The reply carries both message and error fields, so the checks can show which one
        // becomes the ApiError message.
        t.service.onJson(method, path, QJsonObject{{"message", "Nope"}, {"error", "bad"}}, 422);
        try {
            run(t.session(), op, a);
            // This line is reached only if the operation returned instead of throwing.
            QFAIL("expected an ApiError");
        } catch (const ApiError &e) {
            // The HTTP status survives as 422, and the message comes from the message field, Nope,
            // not from error.
            QCOMPARE(e.status().value_or(0), 422);
            QCOMPARE(e.message().value_or(QString()), QStringLiteral("Nope"));
        }
        // The token and user from before the failed call are still in place.
        QCOMPARE(t.session()->state().token().value_or(QString()), QStringLiteral("tok-1"));
        QCOMPARE(t.session()->state().user()->value("name").toString(), QStringLiteral("Ada Obi"));
        // No operation reads /me after a failed request.
        QCOMPARE(t.service.requestsTo("GET", "/me").size(), 0);
    }

    // A reply of the wrong shape is a ShapeError, never a crash, and changes nothing.
    void wrongShapes_data()
    {
        // From the rows below, each row gives an operation, its arguments, a method and path, and
        // the reply body that serveCannedReply serves there.
        addCannedReplyColumns();
        // login needs both a string token and a user object. Missing either one, or a token of
        // another type, is a shape error.
        QTest::newRow("login no user") << "login" << args({"a", "b"}) << QByteArray("POST") << "/auth/login" << j("{'token':'t'}");
        QTest::newRow("login no token") << "login" << args({"a", "b"}) << QByteArray("POST") << "/auth/login" << j("{'user':{}}");
        QTest::newRow("login numeric token") << "login" << args({"a", "b"}) << QByteArray("POST") << "/auth/login" << j("{'token':5,'user':{}}");
        QTest::newRow("login list body") << "login" << args({"a", "b"}) << QByteArray("POST") << "/auth/login" << j("[1]");
        // A body that is not JSON at all must also end in ShapeError.
        QTest::newRow("login not json") << "login" << args({"a", "b"}) << QByteArray("POST") << "/auth/login" << QByteArray("<html>");
        // A token without a user is rejected, even though a null token alone just returns false in
        // requestsAndResults.
        QTest::newRow("otpLogin token no user") << "otpLogin" << args({"a", "b"}) << QByteArray("POST") << "/auth/otp/login" << j("{'token':'t','user':null}");
        QTest::newRow("otpLogin text body") << "otpLogin" << args({"a", "b"}) << QByteArray("POST") << "/auth/otp/login" << j("'ok'");
        QTest::newRow("verifyEmail token no user") << "verifyEmail" << args({"a", "b"}) << QByteArray("POST") << "/auth/verify-email" << j("{'token':'t'}");
        QTest::newRow("verifyEmail list") << "verifyEmail" << args({"a", "b"}) << QByteArray("POST") << "/auth/verify-email" << j("[]");
        // An empty body is rejected as well.
        QTest::newRow("register empty body") << "register" << args({"a", "b", "c", ""}) << QByteArray("POST") << "/auth/register" << QByteArray();
        QTest::newRow("enable2fa list") << "enable2fa" << args({}) << QByteArray("POST") << "/auth/2fa/enable" << j("[]");
        QTest::newRow("updateProfile no user") << "updateProfile" << args({"x"}) << QByteArray("PUT") << "/me/profile" << j("{'ok':true}");
        // calendarStatus needs data to be an object. This differs from sessions and devices, where
        // a missing data value means an empty list.
        QTest::newRow("calendarStatus no data") << "calendarStatus" << args({}) << QByteArray("GET") << "/calendar/status" << j("{}");
        QTest::newRow("calendarStatus data list") << "calendarStatus" << args({}) << QByteArray("GET") << "/calendar/status" << j("{'data':[]}");
        // For sessions, data must be an array, so an object under data is rejected.
        QTest::newRow("sessions data object") << "sessions" << args({}) << QByteArray("GET") << "/sessions" << j("{'data':{}}");
        // The text '3' is not turned into a number.
        QTest::newRow("calendarSync text body") << "calendarSync" << args({}) << QByteArray("POST") << "/calendar/sync" << j("'3'");
    }
    void wrongShapes()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, a);
        TestScope t;
        t.signIn(QStringLiteral("tok-1"));
        // Installs this row's reply at this row's method and path.
        serveCannedReply(t);
        // The only exception that may escape is ShapeError.
        QVERIFY_THROWS_EXCEPTION(ShapeError, run(t.session(), op, a));
        // After a ShapeError, the token and user are exactly as they were before the call.
        QCOMPARE(t.session()->state().token().value_or(QString()), QStringLiteral("tok-1"));
        QCOMPARE(t.session()->state().user()->value("name").toString(), QStringLiteral("Ada Obi"));
    }

    void deleteDeviceRefusesNonIntegerIds_data()
    {
        QTest::addColumn<QByteArray>("id");
        // Text containing slashes would change the request path if it were placed into the URL
        // unchanged.
        QTest::newRow("path text") << j("'7/../../me'");
        // 7.5 is a number but not an integer, so it is refused as well.
        QTest::newRow("fraction") << j("7.5");
        QTest::newRow("null") << j("null");
        QTest::newRow("object") << j("{'id':7}");
    }
    void deleteDeviceRefusesNonIntegerIds()
    {
        QFETCH(QByteArray, id);
        TestScope t;
        t.signIn();
        // Parses the row's text as JSON to build the id value.
        const QJsonValue value = jsonValue(QString::fromUtf8(id));
        // The id is rejected before any request is made.
        QVERIFY_THROWS_EXCEPTION(RequestError, syncAwait(t.session()->deleteDevice(value)));
        // A count of zero shows that nothing reached the server.
        QCOMPARE(t.service.count(), 0);
    }

    // Session effects of the sign-in operations.
    void loginStoresTokenAndUser()
    {
        // Not signed in, so the scope starts with no token.
        TestScope t;
        t.service.onJson("POST", "/auth/login", QJsonDocument::fromJson(j("{'token':'t9','user':{'name':'Bo'}}")).object());
        syncAwait(t.session()->login(QStringLiteral("a@b.c"), QStringLiteral("pw")));
        // With no token yet, the login request carries no authorization header.
        QVERIFY(!t.service.last().headers.contains("authorization"));
        QCOMPARE(*t.session()->state().token(), QStringLiteral("t9"));
        QCOMPARE(t.session()->state().user()->value("name").toString(), QStringLiteral("Bo"));
        // Waits for pending secure-store writes to finish before reading t.secure.values.
        syncAwait(Store::settled());
        QCOMPARE(t.secure.values.value(Store::kToken), QStringLiteral("t9"));
        // The user is stored as compact JSON text.
        QCOMPARE(t.secure.values.value(Store::kUser), QStringLiteral("{\"name\":\"Bo\"}"));
    }

    void otpLoginWithoutTokenStaysSignedOut()
    {
        TestScope t;
        // The reply includes a user but has a null token.
        t.service.onJson("POST", "/auth/otp/login", QJsonDocument::fromJson(j("{'token':null,'user':{'name':'x'}}")).object());
        QCOMPARE(syncAwait(t.session()->otpLogin(QStringLiteral("a"), QStringLiteral("1"))), false);
        QVERIFY(!t.session()->state().signedIn());
        // Without a token, the user from the reply is not kept either.
        QVERIFY(!t.session()->state().user());
    }

    void otpLoginWithTokenSignsIn()
    {
        TestScope t;
        // A reply with a token, in contrast to the test above.
        t.service.onJson("POST", "/auth/otp/login", QJsonDocument::fromJson(j("{'token':'o1','user':{'name':'x'}}")).object());
        QVERIFY(syncAwait(t.session()->otpLogin(QStringLiteral("a"), QStringLiteral("1"))));
        QCOMPARE(*t.session()->state().token(), QStringLiteral("o1"));
        syncAwait(Store::settled());
        // The token reaches the secure store once the pending writes settle.
        QCOMPARE(t.secure.values.value(Store::kToken), QStringLiteral("o1"));
    }

    void verifyEmailStoresOnlyWithToken_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("signedIn");
        // Extra fields such as next do not prevent signing in when a token is present.
        QTest::newRow("token") << j("{'token':'v1','user':{'name':'V'},'next':'phone'}") << true;
        QTest::newRow("no token") << j("{'message':'Verified, please sign in'}") << false;
        // A null token is treated like a missing one.
        QTest::newRow("null token") << j("{'token':null}") << false;
    }
    void verifyEmailStoresOnlyWithToken()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, signedIn);
        TestScope t;
        // Serves the reply bytes as they are, so the returned body can be compared with the exact
        // reply.
        t.service.on("POST", "/auth/verify-email", ServiceDouble::Reply::raw(reply, "application/json"));
        const QJsonObject body = syncAwait(t.session()->verifyEmail(QStringLiteral("a"), QStringLiteral("1")));
        // The full reply comes back whether or not it signed the user in.
        QCOMPARE(body, QJsonDocument::fromJson(reply).object());
        QCOMPARE(t.session()->state().signedIn(), signedIn);
        if (signedIn)
            QCOMPARE(*t.session()->state().token(), QStringLiteral("v1"));
    }

    // Operations that store the reply's user keep the token held when the reply arrives.
    void userStoringOperations_data()
    {
        // From the checks below: replaced means the in-memory user was swapped, and stored means
        // the user in the secure store changed.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("stored");
        // Wraps kUser as the user field of the reply.
        QTest::newRow("phoneVerify user") << "phoneVerify" << QByteArray("POST") << "/auth/phone/verify" << j(kUser) .prepend("{\"user\":").append("}") << true << true;
        // A reply without a user changes nothing, neither in memory nor in the store.
        QTest::newRow("phoneVerify no user") << "phoneVerify" << QByteArray("POST") << "/auth/phone/verify" << j("{'ok':true}") << false << false;
        // A null user counts as no user.
        QTest::newRow("phoneVerify null user") << "phoneVerify" << QByteArray("POST") << "/auth/phone/verify" << j("{'user':null}") << false << false;
        QTest::newRow("callerIdVerify user") << "callerIdVerify" << QByteArray("POST") << "/me/caller-id/verify" << j(kUser).prepend("{\"user\":").append("}") << true << true;
        // callerIdRemove stores a user only when the reply contains one.
        QTest::newRow("callerIdRemove no user") << "callerIdRemove" << QByteArray("DELETE") << "/me/caller-id" << j("{}") << false << false;
        QTest::newRow("callerIdRemove user") << "callerIdRemove" << QByteArray("DELETE") << "/me/caller-id" << j(kUser).prepend("{\"user\":").append("}") << true << true;
        // updateProfile updates the user in memory but leaves the stored copy as it was.
        QTest::newRow("updateProfile memory only") << "updateProfile" << QByteArray("PUT") << "/me/profile" << j(kUser).prepend("{\"user\":").append("}") << true << false;
    }
    void userStoringOperations()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(bool, replaced);
        QFETCH(bool, stored);
        TestScope t;
        t.signIn(QStringLiteral("tok-1"));
        // Taken before the operation, so any later write to the store can be detected.
        const QString storedBefore = t.secure.values.value(Store::kUser);
        t.service.on(method, path, ServiceDouble::Reply::raw(reply, "application/json"));
        int changes = 0;
        // Counts emissions of changed during the operation.
        connect(t.session(), &SessionNotifier::changed, this, [&] { ++changes; });
        // Every operation gets "1" as its only argument; callerIdRemove takes no arguments and
        // reads none.
        run(t.session(), op, {QStringLiteral("1")});
        // Lets the store writes settle before comparing stored values.
        syncAwait(Store::settled());
        // The token is kept in every case, whether or not the user is replaced.
        QCOMPARE(*t.session()->state().token(), QStringLiteral("tok-1"));
        QCOMPARE(t.session()->state().user()->value("name").toString(),
                 replaced ? QStringLiteral("Ada") : QStringLiteral("Ada Obi"));
        // Exactly one changed emission when the user is replaced, and none otherwise.
        QCOMPARE(changes, replaced ? 1 : 0);
        QCOMPARE(t.secure.values.value(Store::kUser) != storedBefore, stored);
        // The stored token is never rewritten by these operations.
        QCOMPARE(t.secure.values.value(Store::kToken), QStringLiteral("tok-1"));
    }

    void logoutEndsSignedOut_data()
    {
        // Four ways the server can answer logout; the test expects the same signed-out result for
        // all of them.
        QTest::addColumn<int>("mode"); // 0 ok, 1 server error, 2 unreachable, 3 time-out
        QTest::newRow("ok") << 0;
        QTest::newRow("500") << 1;
        QTest::newRow("unreachable") << 2;
        QTest::newRow("time-out") << 3;
    }
    void logoutEndsSignedOut()
    {
        QFETCH(int, mode);
        std::unique_ptr<TestScope> t = std::make_unique<TestScope>(500, 500);
        t->signIn(QStringLiteral("tok-1"));
        // Mode 0 scripts a success, mode 1 a 500, mode 2 closes every server of the double so
        // connections fail, and mode 3 scripts a reply that never arrives.
        if (mode == 0)
            t->service.onJson("POST", "/auth/logout", QJsonObject{});
        else if (mode == 1)
            t->service.onJson("POST", "/auth/logout", QJsonObject{{"message", "boom"}}, 500);
        else if (mode == 2)
            for (auto *server : t->service.servers())
                server->close();
        else
            t->service.on("POST", "/auth/logout", ServiceDouble::Reply::hang());
        // logout must return without throwing in all four modes.
        syncAwait(t->session()->logout());
        // Local sign-out happens whatever the server did.
        QVERIFY(!t->session()->state().signedIn());
        QVERIFY(!t->session()->state().user());
        syncAwait(Store::settled());
        // The token and the user are removed from the secure store.
        QVERIFY(!t->secure.values.contains(Store::kToken));
        QVERIFY(!t->secure.values.contains(Store::kUser));
        // The onboarding-seen flag survives logout.
        QCOMPARE(t->secure.values.value(Store::kOnboardingSeen), QStringLiteral("1"));
        // The bearer header is checked only when the logout request actually reached the server.
        if (mode == 0)
            QCOMPARE(t->service.last().header("authorization"), QByteArray("Bearer tok-1"));
    }

    void deleteAccountSignsOutOnlyOnSuccess()
    {
        TestScope t;
        t.signIn();
        // Only the success case is scripted here; the failing case is the deleteAccount row of
        // httpErrorsPropagate.
        t.service.onJson("DELETE", "/me", QJsonObject{});
        syncAwait(t.session()->deleteAccount());
        // A successful deletion signs the user out.
        QVERIFY(!t.session()->state().signedIn());
        syncAwait(Store::settled());
        // The token is cleared from the secure store once the writes settle.
        QVERIFY(!t.secure.values.contains(Store::kToken));
    }

    // The server accepted the change; a failed refresh afterwards does not turn that into a failure.
    void twoFactorRefreshes_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("meStatus");
        // confirm2fa sends the argument as code, while disable2fa sends it as password.
        QTest::newRow("confirm, refresh ok") << "confirm2fa" << "/auth/2fa/confirm" << j("{'code':'123'}") << 200;
        QTest::newRow("confirm, refresh 500") << "confirm2fa" << "/auth/2fa/confirm" << j("{'code':'123'}") << 500;
        QTest::newRow("disable, refresh ok") << "disable2fa" << "/auth/2fa/disable" << j("{'password':'123'}") << 200;
        QTest::newRow("disable, refresh 500") << "disable2fa" << "/auth/2fa/disable" << j("{'password':'123'}") << 500;
        // A 401 on the refresh is included, because that status signs the user out.
        QTest::newRow("disable, refresh 401") << "disable2fa" << "/auth/2fa/disable" << j("{'password':'123'}") << 401;
    }
    void twoFactorRefreshes()
    {
        QFETCH(QString, op);
        QFETCH(QString, path);
        QFETCH(QByteArray, sent);
        QFETCH(int, meStatus);
        TestScope t;
        t.signIn(QStringLiteral("tok-1"));
        // The change itself always succeeds, with an empty object.
        t.service.onJson("POST", path, QJsonObject{});
        // The /me reply uses the row's status, so the refresh after the change succeeds or fails.
        t.service.onJson("GET", "/me", QJsonObject{{"name", "Fresh"}, {"two_factor_enabled", true}}, meStatus);
        // Must not throw even when the refresh fails.
        run(t.session(), op, {QStringLiteral("123")});
        QCOMPARE(t.service.requestsTo("POST", path).first().body, sent);
        // The user is read exactly once after the change.
        QCOMPARE(t.service.requestsTo("GET", "/me").size(), 1);
        QCOMPARE(t.service.requests().first().path, path); // the change first, then the read
        if (meStatus == 200)
            QCOMPARE(t.session()->state().user()->value("name").toString(), QStringLiteral("Fresh"));
        else if (meStatus == 401)
            QVERIFY(!t.session()->state().signedIn()); // the error hook still signs out
        else
            QCOMPARE(t.session()->state().user()->value("name").toString(), QStringLiteral("Ada Obi"));
    }

    void reportCountrySwallowsFailures()
    {
        TestScope t(300, 300);
        t.signIn();
        // A server error on reportCountry must not reach the caller.
        t.service.onJson("POST", "/me/country", QJsonObject{{"message", "no"}}, 500);
        syncAwait(t.session()->reportCountry(QStringLiteral("GH")));
        // A reply that never arrives must not block the call or fail it.
        t.service.on("POST", "/me/country", ServiceDouble::Reply::hang());
        syncAwait(t.session()->reportCountry(QStringLiteral("GH")));
        // Neither failure signs the user out.
        QVERIFY(t.session()->state().signedIn());
    }
};

// Runs the slots under a non-GUI application object.
QTEST_GUILESS_MAIN(OpsAuthTest)
#include "test_ops_auth.moc"
