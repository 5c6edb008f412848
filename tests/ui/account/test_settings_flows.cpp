// The account page's controller against the service double: what each action sends, what it
// shows, its dialogs step by step, and when the three lists are fetched.
#include "core/network/session_access.h"
#include "ui/account/settings_dialogs.h"
#include "ui/account/settings_screen.h"

#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/theme/theme_mode.h"
#include "support/json_text.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {
using Reply = ServiceDouble::Reply;

// Starts from the default test user, so every field not overridden keeps the value the assertions
// rely on. QJsonObject::insert replaces an existing key, so each pair overrides the default. If a
// key appears twice in the list, the later pair wins.
QJsonObject userWith(std::initializer_list<std::pair<const char *, QJsonValue>> extra)
{
    QJsonObject u = TestScope::defaultUser();
    for (const auto &[k, v] : extra)
        u.insert(QLatin1String(k), v);
    return u;
}

// Signed in on "/settings" with the three lists answering.
struct Page
{
    // Owns the service double, the session and the app scope. Each test builds its own Page on the
    // stack, so all of it is torn down when the test returns and nothing carries over to the next
    // test.
    TestScope t;
    // Every list answer is registered before sign-in and before the route change. Any request the
    // page sends on arrival then finds a reply instead of waiting on an unregistered path.
    // /notifications is answered too, although the tests below only count the other lists.
    explicit Page(QJsonObject user = TestScope::defaultUser())
    {
        t.service.onJson("GET", "/sessions", QJsonObject{{"data", QJsonArray{}}});
        t.service.onJson("GET", "/devices", QJsonObject{{"data", QJsonArray{}}});
        // The calendar status says "connected: false", so calendarConnected() starts false unless
        // a test registers another answer.
        t.service.onJson("GET", "/calendar/status", QJsonObject{{"data", QJsonObject{{"connected", false}}}});
        t.service.onJson("GET", "/notifications", QJsonObject{{"data", QJsonArray{}}});
        // listStates and other tests later re-register these same paths, and the newer answer
        // takes over. twoFactorWithoutSecret reuses "tok-1" in setSession, so only the user record
        // changes there.
        t.signIn(QStringLiteral("tok-1"), user);
        t.scope->router()->go(QStringLiteral("/settings"));
    }
    QStringList snacks() const { return t.snacks(); }
    // Counts the GET requests the double recorded to this exact path since the Page was built. The
    // count is cumulative, which is why settle takes the expected total and not an increment.
    int gets(const char *path) const { return int(t.service.requestsTo("GET", QString::fromLatin1(path)).size()); }
};

// Records the dialogs the screen opens through the sheets service (no view draws them).
struct Dialogs
{
    // ids, sheetsShown and states grow together, one entry per showRequested. Index i of each list
    // describes the same dialog.
    QList<int> ids;
    QList<Sheets::Sheet> sheetsShown;
    // QPointer entries turn null once the dialog state object is deleted. Tests use that to check
    // that a dialog went away with its flow or its page.
    QList<QPointer<QObject>> states;
    explicit Dialogs(Sheets *sheets)
    {
        // sheets is the context object, so the connection is dropped when the sheets service is
        // destroyed.
        QObject::connect(sheets, &Sheets::showRequested, sheets,
                         [this](int id, Sheets::Sheet sheet, const QUrl &, const QVariantMap &props, Sheets::Kind) {
                             ids << id;
                             sheetsShown << sheet;
                             // The dialog's state object travels in props under the key "dialog".
                             // When that key is missing, value<QObject *>() yields null, and
                             // last() returns null for that entry.
                             states << props.value(QStringLiteral("dialog")).value<QObject *>();
                         });
    }
    // Returns the newest recorded dialog cast to T. The result is null when nothing was recorded,
    // when that dialog is already deleted, or when it is of another type.
    template<typename T>
    T *last() const
    {
        return states.isEmpty() ? nullptr : qobject_cast<T *>(states.last().data());
    }
};

// Waits until both /sessions and /calendar/status have been fetched at least `sessions` times in
// total. Because counts accumulate, a second redraw is awaited with 2 and a third with 3. /devices
// is not awaited here; listsFetchedOnRedrawsOnly compares it to /sessions separately.
bool settle(Page &p, int sessions = 1)
{
    return spinUntil([&] { return p.gets("/sessions") >= sessions && p.gets("/calendar/status") >= sessions; });
}
} // namespace

// Each private slot is one test. A slot named X_data supplies the rows that the slot X reads with
// QFETCH or QTEST, one run per row.
class SettingsFlowsTest : public QObject
{
    Q_OBJECT

private slots:
    // ---- profile

    void startValues()
    {
        // The limit is stored in minor units. 1500 must show as "15.00" in the field, that is 1500
        // / 100 with two decimals.
        Page p(userWith({{"name", "Ada Obi"}, {"daily_spend_limit_minor", 1500}}));
        // The state is built after the Page has signed in and routed. Its text fields are filled
        // from the user present at that moment.
        SettingsScreenState s;
        QCOMPARE(s.nameText(), QStringLiteral("Ada Obi"));
        QCOMPARE(s.dailyLimitText(), QStringLiteral("15.00"));
        QCOMPARE(s.lowBalanceText(), QString());
        QCOMPARE(s.displayName(), QStringLiteral("Ada Obi"));
        QCOMPARE(s.initials(), QStringLiteral("AO"));
        QCOMPARE(s.email(), QStringLiteral("ada@example.com"));
        // Later session changes redraw the cards but leave the fields alone.
        SessionAccess::setMemoryUser(p.t.session(), userWith({{"name", "Zed"}, {"daily_spend_limit_minor", 99}}));
        // displayName follows the session's current user, while nameText and dailyLimitText keep
        // what they captured at construction.
        QCOMPARE(s.displayName(), QStringLiteral("Zed"));
        QCOMPARE(s.nameText(), QStringLiteral("Ada Obi"));
        QCOMPARE(s.dailyLimitText(), QStringLiteral("15.00"));
    }

    // The rows pin the name rule: the text is trimmed, and at least two characters must remain. "
    // a  " trims to "a" and is refused without a request; "  ab  " trims to "ab" and is sent.
    void saveName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("sent"); // empty: nothing sent
        QTest::addColumn<QString>("message");
        // Refused locally, so the sent column is empty and the server answer is never read.
        QTest::newRow("one letter between blanks") << "  a  " << 200 << QByteArray() << "Enter your name.";
        QTest::newRow("empty") << "" << 200 << QByteArray() << "Enter your name.";
        QTest::newRow("two letters sent trimmed") << "  ab  " << 200 << j("{'name':'ab'}") << "Profile updated.";
        // The PUT goes out, and the 422 status alone makes it a failure.
        QTest::newRow("server refuses") << "Ada" << 422 << j("{'name':'Ada'}") << "Could not update profile.";
        // Status 0 is a marker, not HTTP. saveName registers a reply whose body has no "user" key
        // at the double's default status, and the save counts as failed without a user object.
        QTest::newRow("reply without user") << "Ada" << 0 << j("{'name':'Ada'}") << "Could not update profile.";
    }
    void saveName()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QByteArray, sent);
        QFETCH(QString, message);
        Page p;
        // The status-0 row gets a reply with only a message. Every other row gets a user named
        // "ab" with the row's status.
        if (status == 0)
            p.t.service.onJson("PUT", "/me/profile", QJsonObject{{"message", "ok"}});
        else
            p.t.service.onJson("PUT", "/me/profile",
                               QJsonObject{{"user", userWith({{"name", "ab"}})}, {"message", "Nope"}}, status);
        SettingsScreenState s;
        s.setNameText(typed);
        // syncAwait runs the event loop until the async save has finished, so the checks below see
        // its final effects.
        syncAwait(s.saveNameAsync());
        const auto puts = p.t.service.requestsTo("PUT", "/me/profile");
        // Exactly one PUT when the row expects a body, none when validation refused the text.
        QCOMPARE(puts.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(puts.first().body, sent);
        // Every row, whether it succeeds, fails on the server or fails validation, ends with
        // exactly one message.
        QCOMPARE(p.snacks(), QStringList{message});
        // The busy flag is cleared on every path, including the local refusal.
        QVERIFY(!s.nameBusy());
        // On success, the user from the reply (name "ab") becomes the session user, so the card's
        // name follows it.
        if (message == QLatin1String("Profile updated."))
            QCOMPARE(s.displayName(), QStringLiteral("ab"));
    }

    // The reply is delayed 150 ms, so the first save is still pending when the second is
    // requested.
    void saveNameRunsOnce()
    {
        Page p;
        p.t.service.on("PUT", "/me/profile", Reply::json(QJsonObject{{"user", userWith({})}}).after(150));
        SettingsScreenState s;
        // The first future is kept and not awaited, so nameBusy() is still set when the second
        // call arrives.
        auto first = s.saveNameAsync();
        QVERIFY(s.nameBusy());
        syncAwait(s.saveNameAsync()); // a second tap while the first runs does nothing
        syncAwait(std::move(first));
        // A single PUT proves the second call returned without sending anything.
        QCOMPARE(p.t.service.requestsTo("PUT", "/me/profile").size(), 1);
    }

    // The baseline is taken only after the lists have settled and a short wait. Background list
    // fetches from arriving on the page then do not count as avatar traffic.
    void avatarTapDoesNothing()
    {
        Page p;
        SettingsScreenState s;
        QVERIFY(settle(p));
        QTest::qWait(20);
        // count() covers requests to every path, so any request the avatar action made would raise
        // it.
        const int afterStart = p.t.service.count();
        syncAwait(s.changeAvatarAsync());
        QTest::qWait(20);
        QCOMPARE(p.t.service.count(), afterStart);
        QVERIFY(p.snacks().isEmpty());
        QVERIFY(!s.avatarBusy());
    }

    // ---- password

    void passwordChecks_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<int>("status");     // 0: no reply
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");  // in the dialog; empty: success
        QTest::addColumn<bool>("sent");
        // The length check runs before the match check. A 7-character password with a different
        // confirmation reports the length, not the mismatch.
        QTest::newRow("7 characters, even with another confirmation") << "1234567" << "other" << 200 << QByteArray("{}")
                                                                       << "At least 8 characters" << false;
        // Length counts characters as typed, without trimming. Eight spaces pass both checks and
        // are sent.
        QTest::newRow("8 blanks count as typed") << "        " << "        " << 200 << QByteArray("{}") << "" << true;
        QTest::newRow("mismatch") << "12345678" << "12345679" << 200 << QByteArray("{}") << "Passwords do not match"
                                  << false;
        // For 401 the test checks the sign-out path at 224 instead of the dialog text in this
        // column.
        QTest::newRow("401") << "12345678" << "12345678" << 401 << j("{'message':'Unauthenticated.'}")
                             << "Current password is incorrect" << true;
        QTest::newRow("403") << "12345678" << "12345678" << 403 << j("{'message':'Forbidden'}")
                             << "Current password is incorrect" << true;
        // 403 and 422 show the same fixed text whatever message the server sent.
        QTest::newRow("422 whatever its message") << "12345678" << "12345678" << 422 << j("{'message':'Too short'}")
                                                  << "Current password is incorrect" << true;
        // Other statuses show the server's "message" when the body is JSON with one.
        QTest::newRow("500 with a message") << "12345678" << "12345678" << 500 << j("{'message':'Boom'}") << "Boom"
                                            << true;
        // A body that is not JSON falls back to the generic text.
        QTest::newRow("500 without one") << "12345678" << "12345678" << 500 << QByteArray("<html>")
                                         << "Couldn't update password \u2014 please try again." << true;
        // The row expects the same fallback text from a request that never answers. The update
        // must therefore give up on its own within the 5000 ms await at 212.
        QTest::newRow("no reply") << "12345678" << "12345678" << 0 << QByteArray()
                                  << "Couldn't update password \u2014 please try again." << true;
        QTest::newRow("success") << "12345678" << "12345678" << 200 << j("{'message':'ok'}") << "" << true;
    }
    void passwordChecks()
    {
        QFETCH(QString, next);
        QFETCH(QString, confirm);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(bool, sent);
        Page p;
        // Status 0 selects Reply::hang, a request left unanswered. The other rows get
        // answer(status, body).
        p.t.service.on("POST", "/me/password", status == 0 ? Reply::hang() : answer(status, body));
        SettingsScreenState s;
        Dialogs dialogs(p.t.scope->sheets());
        // The flow stays pending while the password dialog is open. It is only awaited after the
        // dialog has succeeded or been closed.
        auto flow = s.changePasswordAsync();
        QCOMPARE(dialogs.sheetsShown, QList{Sheets::Sheet::SettingsPassword});
        // A QPointer, so the 401 branch can tell whether the dialog object was destroyed along
        // with the page.
        QPointer<SettingsPasswordDialogState> d = dialogs.last<SettingsPasswordDialogState>();
        QVERIFY(d);
        d->setCurrentPassword(QString()); // no rule on the current password
        d->setNewPassword(next);
        d->setConfirmPassword(confirm);
        // The 5000 ms bound matters only for the hang row, where the update must time out by
        // itself.
        syncAwait(d->updateAsync(), 5000);
        const auto posts = p.t.service.requestsTo("POST", "/me/password");
        QCOMPARE(posts.size(), sent ? 1 : 0);
        // The expected body repeats next for the confirmation, which holds because every row that
        // reaches the server has equal next and confirm. The current password is sent as the empty
        // string set at 209.
        if (sent)
            QCOMPARE(posts.first().body, "{\"current_password\":\"\",\"new_password\":\"" + next.toUtf8()
                                             + "\",\"new_password_confirmation\":\"" + next.toUtf8() + "\"}");
        // On success the flow completes, the dialog closes so no sheet is open, and one message
        // confirms the change.
        if (error.isEmpty()) {
            syncAwait(std::move(flow));
            QCOMPARE(p.t.scope->sheets()->openCount(), 0);
            QCOMPARE(p.snacks(), QStringList{QStringLiteral("Password updated.")});
            return;
        }
        if (status == 401) {
            // The error hook ended the session; the page is gone from the route, the dialog with it.
            QVERIFY(!p.t.session()->signedIn());
            QVERIFY(p.t.scope->router()->path() != QLatin1String("/settings"));
            QVERIFY(p.snacks().isEmpty());
            // The dialog may already be deleted along with the page. It is closed only if it still
            // exists, and then the flow is awaited so no future is left pending.
            if (d)
                d->close(false);
            syncAwait(std::move(flow));
            return;
        }
        // Every other failure keeps the dialog open and idle, with the error shown and the typed
        // fields intact. Closing it with false is what lets the flow finish.
        QVERIFY(d);
        QCOMPARE(d->error(), error);
        QVERIFY(!d->busy());
        QVERIFY(d->isOpen()); // stays open with the fields as typed
        QCOMPARE(d->newPassword(), next);
        QVERIFY(p.snacks().isEmpty());
        d->close(false);
        syncAwait(std::move(flow));
    }

    // ---- two-factor sign-in

    void twoFactorStepByStep()
    {
        Page p;
        p.t.service.onJson("POST", "/auth/2fa/enable", QJsonObject{{"secret", "JBFHX9CSUMMI2IFV"}, {"otpauth_url", "otpauth://x"}});
        // once answers a single request. The first confirm gets this 422, and later confirms get
        // the 200 registered on the next line, as steps 3 and 4 below expect.
        p.t.service.once("POST", "/auth/2fa/confirm", Reply::json(QJsonObject{{"error", "Invalid code"}}, 422));
        p.t.service.onJson("POST", "/auth/2fa/confirm", QJsonObject{{"message", "ok"}});
        // The user is re-read after a successful confirm. This answer turns two-factor on in the
        // session.
        p.t.service.onJson("GET", "/me", userWith({{"two_factor_enabled", true}}));
        SettingsScreenState s;
        // The default user starts with two-factor off.
        QVERIFY(!s.twoFactorOn());
        Dialogs dialogs(p.t.scope->sheets());

        // 1. Enable: busy, one request, then the set-up dialog holding the secret.
        auto flow = s.enable2faAsync();
        // Busy is set as soon as the flow starts, before the enable reply arrives.
        QVERIFY(s.twoFactorBusy());
        QVERIFY(spinUntil([&] { return !dialogs.states.isEmpty(); }));
        QCOMPARE(p.t.service.requestsTo("POST", "/auth/2fa/enable").size(), 1);
        // The enable request carries an empty body.
        QCOMPARE(p.t.service.requestsTo("POST", "/auth/2fa/enable").first().body, QByteArray());
        QCOMPARE(dialogs.sheetsShown.last(), Sheets::Sheet::SettingsTwoFactor);
        QPointer<SettingsTwoFactorDialogState> d = dialogs.last<SettingsTwoFactorDialogState>();
        QVERIFY(d);
        QCOMPARE(d->secret(), QStringLiteral("JBFHX9CSUMMI2IFV"));
        // Busy stays set for as long as the set-up dialog is open, not just during the request.
        QVERIFY(s.twoFactorBusy());

        // 2. Copy: on the clipboard, "Secret copied".
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        d->copySecret();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("JBFHX9CSUMMI2IFV"));
        QCOMPARE(p.snacks(), QStringList{QStringLiteral("Secret copied")});

        // 3. A wrong code: "Invalid code", the dialog stays.
        d->setCode(QStringLiteral("000000"));
        syncAwait(d->verifyAsync());
        // The dialog shows the text from the 422 reply's "error" key.
        QCOMPARE(d->error(), QStringLiteral("Invalid code"));
        QVERIFY(d->isOpen());
        QVERIFY(!d->busy());

        // 4. The right code, trimmed; then /me; the dialog closes with success.
        d->setCode(QStringLiteral(" 123456 "));
        syncAwait(d->verifyAsync());
        const auto confirms = p.t.service.requestsTo("POST", "/auth/2fa/confirm");
        // Two confirms in total: the wrong code and the right one.
        QCOMPARE(confirms.size(), 2);
        QCOMPARE(confirms.last().body, j("{'code':'123456'}"));
        // /me is read once, after the accepted code only. The refused confirm does not re-read the
        // user.
        QCOMPARE(p.gets("/me"), 1);
        syncAwait(std::move(flow));
        QCOMPARE(p.t.scope->sheets()->openCount(), 0);
        QCOMPARE(p.snacks().last(), QStringLiteral("Two-factor authentication enabled."));
        QVERIFY(!s.twoFactorBusy());
        QVERIFY(s.twoFactorOn());
        // 5. The secret went with the dialog.
        QVERIFY(spinUntil([&] { return d.isNull(); }));
    }

    void twoFactorCancelled()
    {
        Page p;
        p.t.service.onJson("POST", "/auth/2fa/enable", QJsonObject{{"secret", "SECRET"}});
        SettingsScreenState s;
        Dialogs dialogs(p.t.scope->sheets());
        auto flow = s.enable2faAsync();
        QVERIFY(spinUntil([&] { return !dialogs.states.isEmpty(); }));
        QPointer<SettingsTwoFactorDialogState> d = dialogs.last<SettingsTwoFactorDialogState>();
        QVERIFY(d);
        // close(false) cancels. The secret is cleared at once, while the object may still exist,
        // so the check guards against d already being null.
        d->close(false);
        QCOMPARE(d ? d->secret() : QString(), QString()); // wiped at once
        syncAwait(std::move(flow));
        QVERIFY(p.snacks().isEmpty());
        QVERIFY(!s.twoFactorOn());
        QVERIFY(!s.twoFactorBusy());
        // A cancelled dialog never sends a confirm.
        QCOMPARE(p.t.service.requestsTo("POST", "/auth/2fa/confirm").size(), 0);
        // The dialog object is deleted later from the event loop, so the test waits for its
        // pointer to turn null.
        QVERIFY(spinUntil([&] { return d.isNull(); }));
    }

    void twoFactorWithoutSecret()
    {
        Page p;
        // The reply has no "secret" key. The dialog still opens, holding an empty secret, instead
        // of the flow failing.
        p.t.service.onJson("POST", "/auth/2fa/enable", QJsonObject{{"otpauth_url", "x"}});
        SettingsScreenState s;
        Dialogs dialogs(p.t.scope->sheets());
        auto flow = s.enable2faAsync();
        QVERIFY(spinUntil([&] { return !dialogs.states.isEmpty(); }));
        auto *d = dialogs.last<SettingsTwoFactorDialogState>();
        QVERIFY(d);
        QCOMPARE(d->secret(), QString());
        // An empty code is sent as it is. The server accepted it: a failed re-read of the user
        // afterwards does not turn that into "Invalid code" (the session operation keeps the success).
        p.t.service.onJson("POST", "/auth/2fa/confirm", QJsonObject{});
        // The re-read of the user fails with 500, so the session record still says two-factor is
        // off.
        p.t.service.onJson("GET", "/me", QJsonObject{}, 500);
        syncAwait(d->verifyAsync());
        QCOMPARE(p.t.service.requestsTo("POST", "/auth/2fa/confirm").first().body, j("{'code':''}"));
        QCOMPARE(p.gets("/me"), 1);
        // The spy is created before the flow is awaited, so it counts the redraw the flow's end
        // triggers.
        QSignalSpy redrawn(&s, &SettingsScreenState::sessionChanged);
        syncAwait(std::move(flow));
        QCOMPARE(p.snacks(), QStringList{QStringLiteral("Two-factor authentication enabled.")});
        // The card shows what the server accepted, not the stale record that says off.
        QVERIFY(s.twoFactorOn());
        QVERIFY(redrawn.size() > 0);
        // A user record read later decides again.
        SessionAccess::setSession(p.t.session(), QStringLiteral("tok-1"), userWith({{"two_factor_enabled", false}}));
        QVERIFY(!s.twoFactorOn());
    }

    // The "error" key wins over "message". Without it a fixed text is shown, and "message" is
    // never used.
    void twoFactorEnableFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("error key") << 422 << j("{'error':'Already on','message':'m'}") << QStringList{"Already on"};
        QTest::newRow("no error key") << 500 << j("{'message':'m'}") << QStringList{"Could not start 2FA."};
        QTest::newRow("no reply") << 0 << QByteArray() << QStringList{"Could not start 2FA."};
        // A 200 whose body is an array is not an object: no dialog opens and no message is shown.
        QTest::newRow("not an object: not reported") << 200 << j("[1]") << QStringList{};
    }
    void twoFactorEnableFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Page p;
        p.t.service.on("POST", "/auth/2fa/enable", status == 0 ? Reply::hang() : answer(status, body));
        SettingsScreenState s;
        // The 5000 ms bound covers the hang row, which must time out by itself.
        syncAwait(s.enable2faAsync(), 5000);
        QTEST(p.snacks(), "shown");
        // On every row the flow ends without any sheet left open.
        QCOMPARE(p.t.scope->sheets()->openCount(), 0);
        QVERIFY(!s.twoFactorBusy());
    }

    // The answer column is what the disable sheet returns. false means cancel, an invalid QVariant
    // means dismissed, and a QString is the typed password.
    void twoFactorDisable_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("cancel sends nothing") << QVariant(false) << 200 << QByteArray("{}") << QStringList{};
        QTest::newRow("dismissed sends nothing") << QVariant() << 200 << QByteArray("{}") << QStringList{};
        QTest::newRow("disabled") << QVariant(QStringLiteral("pw 1")) << 200 << QByteArray("{}")
                                  << QStringList{"Two-factor disabled."};
        // An empty QString is still a string, so it is sent, unlike the invalid QVariant of the
        // dismissed row.
        QTest::newRow("empty password sent too") << QVariant(QString(QLatin1String(""))) << 200 << QByteArray("{}")
                                                 << QStringList{"Two-factor disabled."};
        QTest::newRow("wrong password") << QVariant(QStringLiteral("x")) << 422 << j("{'error':'Wrong password'}")
                                        << QStringList{"Wrong password"};
        // Without an "error" key the fixed failure text is shown, and the body's "message" is
        // ignored.
        QTest::newRow("no error key") << QVariant(QStringLiteral("x")) << 500 << j("{'message':'m'}")
                                      << QStringList{"Could not disable 2FA."};
    }
    void twoFactorDisable()
    {
        QFETCH(QVariant, answer);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Page p(userWith({{"two_factor_enabled", true}}));
        // ::answer names the helper function, because the local QVariant called answer hides it
        // inside this slot.
        p.t.service.on("POST", "/auth/2fa/disable", ::answer(status, body));
        p.t.service.onJson("GET", "/me", userWith({{"two_factor_enabled", false}}));
        // Installs automatic replies for sheets. Only the disable sheet gets the row's answer; any
        // other sheet gets an invalid QVariant.
        sheetAnswers(p.t.scope->sheets()).answer = [&](Sheets::Sheet url, const QVariantMap &) {
            return url == Sheets::Sheet::SettingsDisableTwoFactor ? answer : QVariant();
        };
        SettingsScreenState s;
        QVERIFY(s.twoFactorOn());
        syncAwait(s.disable2faAsync());
        const auto posts = p.t.service.requestsTo("POST", "/auth/2fa/disable");
        // Only a string answer counts as a password. false and the invalid QVariant send nothing.
        const bool sent = answer.typeId() == QMetaType::QString;
        QCOMPARE(posts.size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(posts.first().body, "{\"password\":\"" + answer.toString().toUtf8() + "\"}");
        QTEST(p.snacks(), "shown");
        // Two-factor ends up off only when a request was sent and answered 200, after the /me
        // answer that says off.
        QCOMPARE(s.twoFactorOn(), !(sent && status == 200));
    }

    // ---- caller ID

    void callerIdStates()
    {
        // own_caller_id false means the shared number is in use.
        Page p(userWith({{"own_caller_id", false}}));
        SettingsScreenState s;
        QCOMPARE(s.callerIdState(), settings::Shared);
        // viewPlans routes to /plans, and the router reports a depth of 1 there.
        s.viewPlans();
        QCOMPARE(p.t.scope->router()->path(), QStringLiteral("/plans"));
        QCOMPARE(p.t.scope->router()->depth(), 1);
        p.t.scope->router()->go(QStringLiteral("/settings"));
        // own_caller_id true with an empty caller_id counts as unverified.
        SessionAccess::setMemoryUser(p.t.session(), userWith({{"own_caller_id", true}, {"caller_id", ""}}));
        QCOMPARE(s.callerIdState(), settings::Unverified);
        QCOMPARE(s.callerIdText(), QStringLiteral("Verify +2348012345678 to use it as your caller ID on outbound "
                                                  "calls. (Included in your plan.)"));
        // A non-empty caller_id counts as verified, and that number is quoted in the card text.
        SessionAccess::setMemoryUser(p.t.session(), userWith({{"own_caller_id", true}, {"caller_id", "+15550001"}}));
        QCOMPARE(s.callerIdState(), settings::Verified);
        QCOMPARE(s.callerIdText(), QStringLiteral("Calls show your verified number: +15550001"));
    }

    void callerIdVerifyByCall()
    {
        Page p(userWith({{"own_caller_id", true}}));
        p.t.service.onJson("POST", "/me/caller-id/send", QJsonObject{{"message", "Calling you now."}});
        // The first verify gets the 422. Later verifies get a user whose caller_id is set.
        p.t.service.once("POST", "/me/caller-id/verify", Reply::json(QJsonObject{{"message", "bad"}}, 422));
        p.t.service.onJson("POST", "/me/caller-id/verify",
                           QJsonObject{{"user", userWith({{"own_caller_id", true}, {"caller_id", "+2348012345678"}})}});
        SettingsScreenState s;
        // The button label depends on the chosen method: "Send code" by default, the call wording
        // once "call" is chosen.
        QCOMPARE(s.callerIdSendLabel(), QStringLiteral("Send code"));
        s.setCallerIdMethod(QStringLiteral("call"));
        QCOMPARE(s.callerIdSendLabel(), QStringLiteral("Call me with the code"));
        Dialogs dialogs(p.t.scope->sheets());

        auto flow = s.startCallerIdVerifyAsync();
        QVERIFY(s.callerIdBusy());
        QVERIFY(spinUntil([&] { return !dialogs.states.isEmpty(); }));
        // The send request carries the chosen method.
        QCOMPARE(p.t.service.requestsTo("POST", "/me/caller-id/send").first().body, j("{'method':'call'}"));
        // The send reply's "message" is shown as a snack.
        QCOMPARE(p.snacks(), QStringList{QStringLiteral("Calling you now.")});
        auto *d = dialogs.last<SettingsCallerIdDialogState>();
        QVERIFY(d);
        // The dialog's prompt also follows the method.
        QCOMPARE(d->prompt(), QStringLiteral("Enter the code from the call."));
        QVERIFY(s.callerIdBusy()); // while the dialog is open

        d->setCode(QStringLiteral("1111"));
        syncAwait(d->verifyAsync());
        // The dialog shows its own fixed error text, not the server's "bad".
        QCOMPARE(d->error(), QStringLiteral("Invalid or expired code"));
        QVERIFY(d->isOpen());

        // Spaces are trimmed before sending, so "246810" goes out.
        d->setCode(QStringLiteral("  246810 "));
        syncAwait(d->verifyAsync());
        QCOMPARE(p.t.service.requestsTo("POST", "/me/caller-id/verify").last().body, j("{'code':'246810'}"));
        syncAwait(std::move(flow));
        QCOMPARE(p.snacks().last(), QStringLiteral("Your number is now your caller ID."));
        // No /me answer is registered in this test. The Verified state follows the verify reply
        // that carries a caller_id.
        QCOMPARE(s.callerIdState(), settings::Verified);
        QVERIFY(!s.callerIdBusy());
    }

    void callerIdSendFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");
        // The server's "message" is shown; the "code" key is not used.
        QTest::newRow("message") << 402 << j("{'message':'Upgrade first','code':'plan_upgrade_required'}")
                                 << QStringList{"Upgrade first"};
        QTest::newRow("none") << 500 << QByteArray("{}") << QStringList{"Could not send the code."};
        // For this 200 row the shown column is not read. callerIdSendFails checks the fallback
        // text at 486 instead.
        QTest::newRow("not an object: not reported") << 200 << j("'text'") << QStringList{"text"};
    }
    void callerIdSendFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Page p(userWith({{"own_caller_id", true}}));
        p.t.service.on("POST", "/me/caller-id/send", answer(status, body));
        // Every sheet is answered with an invalid QVariant, as if dismissed at once, so the flow
        // ends without verifying.
        sheetAnswers(p.t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(); };
        SettingsScreenState s;
        syncAwait(s.startCallerIdVerifyAsync());
        if (status == 200) {
            // A reply that is no object reads as "no message": the fallback, then the dialog.
            QCOMPARE(p.snacks(), QStringList{QStringLiteral("A verification code has been sent.")});
        } else {
            QTEST(p.snacks(), "shown");
        }
        // Busy is cleared on every row.
        QVERIFY(!s.callerIdBusy());
    }

    void callerIdRemove_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<settings::CallerIdState>("state");
        // The reply's user has own_caller_id true and a null caller_id, which reads as Unverified.
        QTest::newRow("reset") << 200 << "Caller ID reset to the shared number." << settings::Unverified;
        // A 500 leaves the session user as it was, so the state stays Verified.
        QTest::newRow("failed") << 500 << "Could not update caller ID." << settings::Verified;
    }
    void callerIdRemove()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        Page p(userWith({{"own_caller_id", true}, {"caller_id", "+1555"}}));
        // Both rows get the same body and differ only in status, so the test shows a failed
        // reply's user is not applied.
        p.t.service.onJson("DELETE", "/me/caller-id",
                           QJsonObject{{"user", userWith({{"own_caller_id", true}, {"caller_id", QJsonValue::Null}})}},
                           status);
        SettingsScreenState s;
        syncAwait(s.removeCallerIdAsync());
        QCOMPARE(p.t.service.requestsTo("DELETE", "/me/caller-id").size(), 1);
        QCOMPARE(p.snacks(), QStringList{shown});
        QTEST(s.callerIdState(), "state");
        QVERIFY(!s.callerIdBusy());
    }

    // ---- spending limits

    void saveLimits_data()
    {
        // Amounts become integer minor units, rounded. 10.5 gives 1050; 0.125 gives 12.5, which
        // rounds to 13; -0.125 gives -13; 1e3 gives 100000. A blank or whitespace-only field is
        // sent as null.
        QTest::addColumn<QString>("daily");
        QTest::addColumn<QString>("low");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("sent"); // empty: nothing sent
        QTest::addColumn<QString>("shown");
        // A single space counts as blank.
        QTest::newRow("both blank: both null") << "" << " " << 200
                                               << j("{'daily_spend_limit_minor':null,'low_balance_threshold_minor':null}")
                                               << "Limits saved.";
        QTest::newRow("rounded amounts") << "10.5" << "0.125" << 200
                                         << j("{'daily_spend_limit_minor':1050,'low_balance_threshold_minor':13}")
                                         << "Limits saved.";
        // Negative amounts are not refused, and exponent notation is accepted.
        QTest::newRow("negative passes") << "-0.125" << "1e3" << 200
                                         << j("{'daily_spend_limit_minor':-13,'low_balance_threshold_minor':100000}")
                                         << "Limits saved.";
        // A field that is not a number is refused with a message naming that field, and nothing is
        // sent. Here the daily field is the bad one.
        QTest::newRow("abc is refused, not removed") << "abc" << "5" << 200 << QByteArray()
                                                     << "Daily spend cap: enter an amount such as 10.50, or leave it "
                                                        "blank for no limit.";
        // A decimal comma is refused, so this message names the low-balance field.
        QTest::newRow("decimal comma is refused") << "10" << "10,50" << 200 << QByteArray()
                                                  << "Low-balance alert: enter an amount such as 10.50, or leave it "
                                                     "blank for no alert.";
        // 1e400 is beyond the range of a double. No integer amount comes out of it, so nothing is
        // sent and the generic failure shows instead of a field message.
        QTest::newRow("1e400 cannot be an integer") << "1e400" << "" << 200 << QByteArray() << "Could not save limits.";
        // The body is sent, and the 422 makes the save fail.
        QTest::newRow("server refuses") << "1" << "" << 422
                                        << j("{'daily_spend_limit_minor':100,'low_balance_threshold_minor':null}")
                                        << "Could not save limits.";
    }
    void saveLimits()
    {
        QFETCH(QString, daily);
        QFETCH(QString, low);
        QFETCH(int, status);
        QFETCH(QByteArray, sent);
        Page p;
        p.t.service.onJson("PUT", "/wallet/limits", QJsonObject{{"message", "x"}}, status);
        // The user is re-read after a successful save.
        p.t.service.onJson("GET", "/me", userWith({{"daily_spend_limit_minor", 1}}));
        SettingsScreenState s;
        s.setDailyLimitText(daily);
        s.setLowBalanceText(low);
        syncAwait(s.saveLimitsAsync());
        const auto puts = p.t.service.requestsTo("PUT", "/wallet/limits");
        QCOMPARE(puts.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(puts.first().body, sent);
        // /me is read only when the PUT was sent and answered 200.
        QCOMPARE(p.gets("/me"), status == 200 && !sent.isEmpty() ? 1 : 0);
        // value(0) yields an empty QString when there is no snack. Every row expects exactly one
        // message.
        QTEST(p.snacks().value(0), "shown");
        QVERIFY(!s.limitsBusy());
        // The fields keep the typed texts.
        QCOMPARE(s.dailyLimitText(), daily);
        QCOMPARE(s.lowBalanceText(), low);
    }

    // ---- the lists

    void listsFetchedOnRedrawsOnly()
    {
        Page p;
        p.t.service.onJson("PUT", "/me/profile", QJsonObject{{"user", userWith({})}});
        SettingsScreenState s;
        // Arriving on the page fetched each list exactly once.
        QVERIFY(settle(p));
        QTest::qWait(30);
        QCOMPARE(p.gets("/sessions"), 1);
        QCOMPARE(p.gets("/devices"), 1);
        QCOMPARE(p.gets("/calendar/status"), 1);

        // Typing redraws nothing.
        for (const char *text : {"A", "Ad", "Ada", "Ada L"})
            s.setNameText(QString::fromLatin1(text));
        // Changing the limit fields does not trigger a refetch either.
        s.setDailyLimitText(QStringLiteral("12"));
        QTest::qWait(30);
        QCOMPARE(p.gets("/sessions"), 1);

        // The method chips do.
        s.setCallerIdMethod(QStringLiteral("call"));
        // Changing the caller-ID method triggers a second fetch.
        QVERIFY(settle(p, 2));
        // So does a theme change.
        p.t.scope->themeMode()->setMode(ThemeModeState::Dark);
        // A theme change triggers a third.
        QVERIFY(settle(p, 3));
        // A save: its busy mark and the new user; triggers of one moment count once.
        syncAwait(s.saveNameAsync());
        // The save fires several triggers, including the busy mark and the new user, and triggers
        // at the same moment are merged. From 3 the count must reach at least 5 and stay at or
        // below 6.
        QVERIFY(spinUntil([&] { return p.gets("/sessions") >= 5; }));
        QTest::qWait(30);
        QVERIFY(p.gets("/sessions") <= 6);
        // Devices are fetched alongside sessions on every redraw, so the two counts stay equal.
        QCOMPARE(p.gets("/devices"), p.gets("/sessions"));
    }

    void listStates()
    {
        Page p;
        p.t.service.onJson("GET", "/sessions",
                           QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "This app"}, {"current", true}},
                                                           QJsonObject{{"name", "Phone"}}}}});
        // A 200 without a "data" key counts as ready, with no rows.
        p.t.service.onJson("GET", "/devices", QJsonObject{});
        p.t.service.onJson("GET", "/calendar/status", QJsonObject{{"data", QJsonObject{{"connected", true}}}});
        SettingsScreenState s;
        // Before any reply has arrived, none of the lists is ready.
        QVERIFY(!s.sessionsReady());
        QVERIFY(!s.devicesReady());
        QVERIFY(!s.calendarConnected());
        QVERIFY(spinUntil([&] { return s.sessionsReady() && s.devicesReady() && s.calendarConnected(); }));
        QCOMPARE(s.sessionRows().size(), 2);
        // Rows are maps that keep the server's fields, such as "current".
        QCOMPARE(s.sessionRows().first().toMap().value("current").toBool(), true);
        QVERIFY(s.deviceRows().isEmpty()); // "No registered devices."

        // Failed fetches: spinners again and not connected, without a message.
        p.t.service.onJson("GET", "/sessions", QJsonObject{}, 500);
        p.t.service.onJson("GET", "/devices", QJsonObject{}, 500);
        // A "connected" key outside "data" is ignored, so the calendar reads as not connected.
        p.t.service.onJson("GET", "/calendar/status", QJsonObject{{"connected", true}}); // no data
        // redraw() triggers the refetch explicitly.
        s.redraw();
        // Failed fetches reset the ready flags and show no message.
        QVERIFY(spinUntil([&] { return !s.sessionsReady() && !s.devicesReady() && !s.calendarConnected(); }));
        QVERIFY(p.snacks().isEmpty());
    }

    // The redrawn column: successful revoke, device removal, sync and disconnect refetch the
    // lists. Failures and connect never do.
    void listActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("log out others") << "revoke" << QByteArray("POST") << "/sessions/revoke-others" << 200
                                        << QByteArray("{}") << QStringList{"Signed out of other devices."} << true;
        QTest::newRow("log out others fails") << "revoke" << QByteArray("POST") << "/sessions/revoke-others" << 500
                                              << QByteArray("{}") << QStringList{"Could not revoke sessions."} << false;
        QTest::newRow("remove device") << "device" << QByteArray("DELETE") << "/devices/7" << 200 << QByteArray("{}")
                                       << QStringList{"Device removed."} << true;
        QTest::newRow("remove device fails") << "device" << QByteArray("DELETE") << "/devices/7" << 404
                                             << QByteArray("{}") << QStringList{"Could not remove device."} << false;
        QTest::newRow("connect") << "connect" << QByteArray("GET") << "/calendar/connect" << 200
                                 << j("{'url':'https://accounts.example/auth'}")
                                 << QStringList{"Authorize in the opened tab, then tap Sync."} << false;
        // Without a "url", connect shows nothing.
        QTest::newRow("connect without url") << "connect" << QByteArray("GET") << "/calendar/connect" << 200
                                             << QByteArray("{}") << QStringList{} << false;
        QTest::newRow("connect fails") << "connect" << QByteArray("GET") << "/calendar/connect" << 503
                                       << QByteArray("{}") << QStringList{"Google is not configured yet."} << false;
        // The "created" count is quoted in the message.
        QTest::newRow("sync") << "sync" << QByteArray("POST") << "/calendar/sync" << 200 << j("{'created':2}")
                              << QStringList{"Synced \u2014 created 2 reminder(s)."} << true;
        // A missing "created" is reported as 0.
        QTest::newRow("sync without created") << "sync" << QByteArray("POST") << "/calendar/sync" << 200
                                              << QByteArray("{}") << QStringList{"Synced \u2014 created 0 reminder(s)."}
                                              << true;
        QTest::newRow("sync fails") << "sync" << QByteArray("POST") << "/calendar/sync" << 422 << QByteArray("{}")
                                    << QStringList{"Sync failed. Connect your calendar first."} << false;
        QTest::newRow("disconnect") << "disconnect" << QByteArray("DELETE") << "/calendar/disconnect" << 200
                                    << QByteArray("{}") << QStringList{"Calendar disconnected."} << true;
        // A failed disconnect shows nothing.
        QTest::newRow("disconnect fails silently") << "disconnect" << QByteArray("DELETE") << "/calendar/disconnect"
                                                   << 500 << QByteArray("{}") << QStringList{} << false;
    }
    void listActions()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, redrawn);
        Page p;
        // Only the action's endpoint is registered here; the list GETs keep the Page's answers.
        p.t.service.on(method, path, answer(status, reply));
        SettingsScreenState s;
        // Baseline: one fetch of each list before the action.
        QVERIFY(settle(p));
        QTest::qWait(20);
        if (action == QLatin1String("revoke"))
            syncAwait(s.revokeOthersAsync());
        else if (action == QLatin1String("device"))
            syncAwait(s.revokeDeviceAsync(QJsonValue(7)));
        else if (action == QLatin1String("connect"))
            syncAwait(s.calendarConnectAsync());
        else if (action == QLatin1String("sync"))
            syncAwait(s.calendarSyncAsync());
        else
            syncAwait(s.calendarDisconnectAsync());
        QCOMPARE(p.t.service.requestsTo(method, path).size(), 1);
        QTEST(p.snacks(), "shown");
        // Gives any refetch time to happen before the counts are read.
        QTest::qWait(50);
        // Each list is fetched twice when the action caused a redraw, once otherwise.
        QCOMPARE(p.gets("/sessions"), redrawn ? 2 : 1);
        QCOMPARE(p.gets("/devices"), redrawn ? 2 : 1);
    }

    void deviceIdMustBeAnInteger()
    {
        Page p;
        SettingsScreenState s;
        // An id that is not an integer is refused before any request. The test checks that no
        // DELETE reached /me, the path the dot segments in this string resolve to.
        syncAwait(s.revokeDeviceAsync(QJsonValue(QStringLiteral("7/../../me"))));
        QCOMPARE(p.t.service.requestsTo("DELETE", "/me").size(), 0);
        // The refusal shows the same message as a failed removal.
        QCOMPARE(p.snacks(), QStringList{QStringLiteral("Could not remove device.")});
    }

    // ---- the page no longer shown

    void noMessageOnceLeft()
    {
        Page p;
        // Both replies are delayed 150 ms, so they finish after the page has been left.
        p.t.service.on("POST", "/sessions/revoke-others", Reply::json(QJsonObject{}).after(150));
        p.t.service.on("PUT", "/me/profile", Reply::json(QJsonObject{{"user", userWith({})}}).after(150));
        SettingsScreenState s;
        auto revoke = s.revokeOthersAsync();
        auto save = s.saveNameAsync();
        // The route changes while both requests are still pending.
        p.t.scope->router()->go(QStringLiteral("/dashboard"));
        syncAwait(std::move(revoke));
        syncAwait(std::move(save));
        // Neither finished action shows a message once the page is gone.
        QVERIFY(p.snacks().isEmpty());
        // Nor does it ask for the lists again.
        const int sessions = p.gets("/sessions");
        s.redraw();
        QTest::qWait(30);
        QCOMPARE(p.gets("/sessions"), sessions);
    }

    void dialogClosesWithItsPage()
    {
        Page p;
        p.t.service.onJson("POST", "/auth/2fa/enable", QJsonObject{{"secret", "S"}});
        // Created on the heap, so the test can delete the page while its flow is still pending.
        auto *s = new SettingsScreenState;
        Dialogs dialogs(p.t.scope->sheets());
        auto flow = s->enable2faAsync();
        QVERIFY(spinUntil([&] { return !dialogs.states.isEmpty(); }));
        QPointer<SettingsTwoFactorDialogState> d = dialogs.last<SettingsTwoFactorDialogState>();
        // The set-up dialog is the one open sheet.
        QCOMPARE(p.t.scope->sheets()->openCount(), 1);
        delete s; // the page goes (a sign-out, another route)
        // The dialog is deleted together with the page state, before the event loop runs again.
        QVERIFY(d.isNull());
        // The flow still resolves after its page is gone, leaving no sheet open and no message.
        syncAwait(std::move(flow));
        QCOMPARE(p.t.scope->sheets()->openCount(), 0);
        QVERIFY(p.snacks().isEmpty());
    }
};

// QTEST_MAIN supplies main() and an application object, which the clipboard use in
// twoFactorStepByStep needs.
QTEST_MAIN(SettingsFlowsTest)
#include "test_settings_flows.moc"
