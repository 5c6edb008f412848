// Registration and its password rules, against the service double.
#include "core/router/router.h"
#include "ui/auth/register_screen.h"
#include "support/json_text.h"
#include "support/test_scope.h"

#include <QTest>

namespace {
// Sets the five fields through the state's own setters, in form order, so each row reaches the
// screen the same way typing would.
void fill(RegisterScreenState &s, const QString &name, const QString &email, const QString &phone,
          const QString &password, const QString &confirm)
{
    s.setName(name);
    s.setEmail(email);
    s.setPhone(phone);
    s.setPassword(password);
    s.setConfirm(confirm);
}
} // namespace

class AuthRegisterTest : public QObject
{
    Q_OBJECT

private slots:
    void passwordRules_data()
    {
        // Each row pairs a password with the four checklist flags it should produce: at least
        // eight characters, a capital, a small letter, and a digit or other non-letter.
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("len8");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("lower");
        QTest::addColumn<bool>("numSpecial");

        QTest::newRow("all four") << "Abcdefg1" << true << true << true << true;
        QTest::newRow("small letters only") << "abcdefgh" << true << false << true << false;
        QTest::newRow("accented letter") << "Abcdéfgh" << true << true << true << true;
        // A lone é fails the length, capital and small-letter rules but passes the last rule, so é
        // is counted as special and not as a small letter.
        QTest::newRow("accented only small") << "é" << false << false << false << true;
        // The space is what passes the last rule here, as the row has no digit.
        QTest::newRow("space counts as special") << "Abc defg" << true << true << true << true;
        // Seven letters and one emoji: the emoji counts two UTF-16 units.
        QTest::newRow("emoji counts two") << QString::fromUtf8("Abcdef\xF0\x9F\x98\x80") << true << true << true << true;
        // Seven characters is one short of eight, so only the length flag fails.
        QTest::newRow("seven") << "Abcdef1" << false << true << true << true;
        // The empty string fails all four flags.
        QTest::newRow("empty") << "" << false << false << false << false;
        // With no small letter only that flag fails, and passwordOk is false.
        QTest::newRow("capitals and digits") << "ABCDEFG1" << true << true << false << true;
    }
    // Checks each getter after setPassword, then checks that the static passwordOk is true exactly
    // when all four flags are, so the checklist and the submit rule agree on every row.
    void passwordRules()
    {
        QFETCH(QString, password);
        QFETCH(bool, len8);
        QFETCH(bool, upper);
        QFETCH(bool, lower);
        QFETCH(bool, numSpecial);
        TestScope t;
        RegisterScreenState s;
        s.setPassword(password);
        QCOMPARE(s.len8(), len8);
        QCOMPARE(s.upper(), upper);
        QCOMPARE(s.lower(), lower);
        QCOMPARE(s.numSpecial(), numSpecial);
        QCOMPARE(RegisterScreenState::passwordOk(password), len8 && upper && lower && numSpecial);
    }

    // The client checks run in a fixed order; the first that fails shows and nothing is sent.
    void clientChecks_data()
    {
        // The expected error is the first failing check in the order name, e-mail, phone, password
        // rules, match.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("error");

        // With everything empty the name check fires first, so the other four errors never show.
        QTest::newRow("all empty") << "" << "" << "" << "" << "" << "Enter your full name.";
        // A name of spaces counts as empty even with every other field valid, so the name is
        // trimmed before it is checked.
        QTest::newRow("blank name") << "   " << "a@b" << "+233241234567" << "Abcdefg1" << "Abcdefg1"
                                    << "Enter your full name.";
        // Elsewhere "a@b" passes, so the e-mail check rejects a missing @ but does not ask for a
        // dotted domain.
        QTest::newRow("no at sign") << "Ada" << "ada.example.com" << "" << "" << "" << "Enter a valid email address.";
        // "(024) 123-4" holds seven digits and is rejected, while the row below passes "+233 (24)
        // 123-4567" with its spaces, brackets and dash.
        QTest::newRow("seven digits") << "Ada" << "a@b" << "(024) 123-4" << "" << ""
                                      << "Enter a valid phone number with country code (e.g. +233…). We’ll text you a code.";
        QTest::newRow("weak password") << "Ada" << "a@b" << "+233 (24) 123-4567" << "abcdefgh" << "abcdefgh"
                                       << "Your password doesn’t meet all the requirements below.";
        // "Abcdefg1 " meets all four rules, and its space is kept, so it differs from the
        // confirmation; the password is compared untrimmed.
        QTest::newRow("trailing space in password only") << "Ada" << "a@b" << "+233241234567" << "Abcdefg1 "
                                                         << "Abcdefg1" << "Passwords don’t match.";
    }
    // For every row the error shows, the service double records no request, and loading is false
    // again after the await.
    void clientChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, error);
        TestScope t;
        RegisterScreenState s;
        fill(s, name, email, phone, password, confirm);
        syncAwait(s.submitAsync());
        QCOMPARE(s.error(), error);
        QCOMPARE(t.service.count(), 0);
        QVERIFY(!s.loading());
    }

    // A 201 reply that carries a token still leaves the session signed out and moves the router to
    // e-mail verification.
    void successGoesToVerificationSignedOut()
    {
        TestScope t;
        // The token in this reply is never used, as the signed-out check below shows.
        t.service.on("POST", "/auth/register", answer(201, j("{'token':'ignored','user':{'name':'Ada'}}")));
        RegisterScreenState s;
        // Every value is padded with spaces to show which fields are trimmed before sending.
        fill(s, QStringLiteral(" Ada Obi "), QStringLiteral(" ada+1@example.com "), QStringLiteral(" +233 (24) 123-4567 "),
             QStringLiteral(" Abcdefg1"), QStringLiteral(" Abcdefg1"));
        syncAwait(s.submitAsync());
        QCOMPARE(s.error(), QString());
        // Trimmed name and e-mail, the password as typed, the phone only trimmed.
        QCOMPARE(t.service.last().body,
                 QByteArray("{\"name\":\"Ada Obi\",\"email\":\"ada+1@example.com\",\"password\":\" Abcdefg1\","
                            "\"phone\":\"+233 (24) 123-4567\"}"));
        QVERIFY(!t.session()->signedIn());
        // The e-mail in the query is the trimmed one, percent-encoded: "+" becomes %2B and "@"
        // becomes %40.
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/verify-email?email=ada%2B1%40example.com"));
    }

    // A field error wins over the message.
    void failures_data()
    {
        // The error is taken from the first non-empty list in errors, using that list's first
        // entry; then from message; then from a fixed text. A reply that is not a JSON object
        // gives the connection message.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");

        // Only the first entry of the first list shows: "Other" and the phone list are ignored.
        QTest::newRow("first list first") << 422
            << j("{'message':'Invalid data','errors':{'email':['Email taken','Other'],'phone':['Phone bad']}}")
            << "Email taken";
        // The empty e-mail list is skipped, so the phone list supplies the error.
        QTest::newRow("empty list skipped") << 422 << j("{'message':'Invalid data','errors':{'email':[],'phone':['Phone bad']}}")
                                            << "Phone bad";
        QTest::newRow("empty errors object") << 422 << j("{'message':'Invalid data','errors':{}}") << "Invalid data";
        // An errors value that is a list, not an object, is ignored and message is used.
        QTest::newRow("errors a list") << 422 << j("{'message':'Invalid data','errors':['x']}") << "Invalid data";
        QTest::newRow("nothing known") << 500 << j("{}") << "Registration failed";
        QTest::newRow("errors without message") << 422 << j("{'errors':{'name':['Name too long']}}") << "Name too long";
        // Status 200 alone is not success: an array body gives the connection message.
        QTest::newRow("reply not an object") << 200 << j("['ok']") << "Could not reach the server. Is the API running?";
    }
    // On any failure the screen stays at /register, keeps the typed name and clears loading.
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestScope t;
        Store::onboardingSeen = true;
        // The screen is opened on a routed location first, so the assertion below can show that a
        // failure does not navigate.
        t.scope->router()->go(QStringLiteral("/register"));
        t.service.on("POST", "/auth/register", answer(status, body));
        RegisterScreenState s;
        fill(s, QStringLiteral("Ada"), QStringLiteral("a@b.c"), QStringLiteral("+233241234567"), QStringLiteral("Abcdefg1"),
             QStringLiteral("Abcdefg1"));
        syncAwait(s.submitAsync());
        QCOMPARE(s.error(), error);
        QCOMPARE(t.scope->router()->location(), QStringLiteral("/register"));
        QCOMPARE(s.name(), QStringLiteral("Ada"));
        QVERIFY(!s.loading());
    }
};

QTEST_MAIN(AuthRegisterTest)
#include "test_auth_register.moc"
