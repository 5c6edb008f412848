/*
 * Exercises ShellController, the logic behind the frame and its drawers, without any window. A
 * TestScope supplies the session, router, theme mode, sheets whose answers are scripted through
 * sheetAnswers, a snack log and a service double for HTTP. Each test builds the scope first and
 * the controller after, and async methods are run to completion with syncAwait before the route,
 * session, snacks and recorded requests are checked. SessionAccess::setMemoryUser replaces the
 * signed-in user, to show that derived lists and labels follow the session without rebuilding the
 * controller.
 */
#include "core/network/session_access.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"
#include "widgets/frame/shell_controller.h"

#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/theme/theme_mode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The frame's and drawers' flows, through their controller and the service double.
class ShellControllerTest : public QObject
{
    Q_OBJECT

private slots:
    // Only a string answer is taken as a route. A dismissal (null) or a non-string value leaves
    // the router at /dashboard.
    void quickActionGoesToTheChosenRoute_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("location");
        QTest::newRow("chosen") << QVariant(QStringLiteral("/tts")) << "/tts";
        QTest::newRow("dismissed") << QVariant() << "/dashboard";
        QTest::newRow("not a route") << QVariant(true) << "/dashboard";
        // The redirect rule still applies: no SMS add-on leads to the add-ons screen.
        QTest::newRow("locked by the rule") << QVariant(QStringLiteral("/sms")) << "/addons";
    }
    void quickActionGoesToTheChosenRoute()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, location);
        TestScope t;
        QJsonObject user = TestScope::defaultUser();
        // An empty add-on list means the user lacks SMS, which makes the redirect rule apply to
        // /sms.
        user.insert(QStringLiteral("addons"), QJsonArray{});
        t.signIn(QStringLiteral("tok-1"), user);
        Sheets *sheets = t.scope->sheets();
        // Stays -1 unless the location changes, so it also shows whether navigation happened at
        // all.
        int openWhenNavigating = -1;
        // Records how many sheets are still open at the moment the location changes.
        connect(t.scope->router(), &Router::locationChanged, this, [&] { openWhenNavigating = sheets->openCount(); });
        sheetAnswers(sheets).answer = [&](Sheets::Sheet, const QVariantMap &) { return answer; };
        ShellController ctl;
        // The sheet answer is captured by reference, so each row's value is returned for every
        // sheet asked.
        syncAwait(ctl.showQuickActions());
        // Exactly one sheet, the quick-actions sheet, is shown per call.
        QCOMPARE(sheetAnswers(sheets).shown, QList{Sheets::Sheet::QuickActions});
        QCOMPARE(t.scope->router()->location(), location);
        // Skipped for rows that stay on /dashboard, where no navigation may have set the count.
        if (location != QLatin1String("/dashboard"))
            QCOMPARE(openWhenNavigating, 0); // the sheet had closed first
    }

    void quickActionsFollowTheSession()
    {
        TestScope t;
        t.signIn();
        ShellController ctl;
        // Adding the sms add-on below drops the list from four actions to three.
        QCOMPARE(ctl.quickActions().size(), 4);
        QSignalSpy changed(&ctl, &ShellController::changed);
        QJsonObject user = TestScope::defaultUser();
        user.insert(QStringLiteral("addons"), QJsonArray{QStringLiteral("sms")});
        SessionAccess::setMemoryUser(t.session(), user);
        // The change signal must fire synchronously when the session's user is replaced.
        QVERIFY(changed.count() > 0);
        QCOMPARE(ctl.quickActions().size(), 3);
    }

    void menuLightsTheMatchedPathWithoutQuery()
    {
        TestScope t;
        t.signIn();
        ShellController ctl;
        // The query part is ignored when matching, so only the Voice Calls entry is lit.
        t.scope->router()->go(QStringLiteral("/voice?schedule=1"));
        QStringList lit;
        for (const QVariant &v : ctl.menuItems())
            if (v.toMap().value(QStringLiteral("lit")).toBool())
                lit << v.toMap().value(QStringLiteral("label")).toString();
        QCOMPARE(lit, QStringList{QStringLiteral("Voice Calls")});
    }

    void drawerTexts_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("highest");
        // A user with no name and no plan falls back to the name You and the label Free plan.
        QJsonObject bare{{QStringLiteral("phone_verified"), true}};
        QTest::newRow("no name, no plan") << bare << "You" << "Free plan" << false;
        QJsonObject top = TestScope::defaultUser();
        top.insert(QStringLiteral("plan"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Enterprise")},
                                                       {QStringLiteral("is_highest"), true}});
        QTest::newRow("top plan") << top << "Ada Obi" << "Enterprise plan" << true;
        QJsonObject text = TestScope::defaultUser();
        text.insert(QStringLiteral("plan"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Pro")},
                                                        {QStringLiteral("is_highest"), QStringLiteral("true")}});
        // An is_highest given as the text "true" does not count as the highest plan; the label is
        // still the plan name followed by the word plan.
        QTest::newRow("is_highest as text") << text << "Ada Obi" << "Pro plan" << false;
    }
    void drawerTexts()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QString, name);
        QFETCH(QString, plan);
        QFETCH(bool, highest);
        TestScope t;
        t.signIn(QStringLiteral("tok-1"), user);
        ShellController ctl;
        QCOMPARE(ctl.displayName(), name);
        QCOMPARE(ctl.planLabel(), plan);
        QCOMPARE(ctl.highest(), highest);
        bool upgradeEntry = false;
        for (const QVariant &v : ctl.menuItems())
            upgradeEntry |= v.toMap().value(QStringLiteral("label")) == QStringLiteral("Plans & upgrade");
        // The upgrade entry appears in the menu exactly when the plan is not the highest.
        QCOMPARE(upgradeEntry, !highest);
    }

    void avatarAddressMustBeWeb()
    {
        TestScope t;
        QJsonObject user = TestScope::defaultUser();
        user.insert(QStringLiteral("avatar_url"), QStringLiteral("file:///etc/passwd"));
        t.signIn(QStringLiteral("tok-1"), user);
        ShellController ctl;
        // A file address is rejected and yields an empty string; a web address set later through
        // the session is passed through unchanged.
        QCOMPARE(ctl.avatarUrl(), QString());
        user.insert(QStringLiteral("avatar_url"), QStringLiteral("https://cdn.example.com/a.png"));
        SessionAccess::setMemoryUser(t.session(), user);
        QCOMPARE(ctl.avatarUrl(), QStringLiteral("https://cdn.example.com/a.png"));
    }

    void copyReferralCode_data()
    {
        QTest::addColumn<QJsonValue>("code");
        QTest::addColumn<QString>("copied");
        QTest::newRow("code") << QJsonValue(QStringLiteral("ADA-2049")) << "ADA-2049";
        // With no code, the referral code is empty and the copy still reports success and writes
        // empty text.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
    }
    void copyReferralCode()
    {
        QFETCH(QJsonValue, code);
        QFETCH(QString, copied);
        TestScope t;
        QJsonObject user = TestScope::defaultUser();
        if (!code.isUndefined())
            user.insert(QStringLiteral("referral_code"), code);
        t.signIn(QStringLiteral("tok-1"), user);
        // The clipboard is set to other text first, so the later check proves the copy replaced
        // it, even in the empty case.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        ShellController ctl;
        QCOMPARE(ctl.referralCode(), copied);
        QVERIFY(ctl.copyReferralCode());
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        QCOMPARE(t.snacks(), QStringList{QStringLiteral("Referral code copied")});
    }

    void darkModeSwitchTwiceReturns()
    {
        TestScope t;
        ShellController ctl;
        // A fresh scope does not start in dark mode.
        QVERIFY(!ctl.darkMode());
        ctl.toggleDarkMode();
        QCOMPARE(t.scope->themeMode()->mode(), ThemeModeState::Dark);
        QVERIFY(ctl.darkMode());
        ctl.toggleDarkMode();
        // Toggling from dark returns to light, not to following the system.
        QCOMPARE(t.scope->themeMode()->mode(), ThemeModeState::Light);
    }

    void darkModeFromSystemGoesDark()
    {
        TestScope t;
        // Starting from the system setting, a toggle always goes to dark.
        t.scope->themeMode()->setMode(ThemeModeState::System);
        ShellController ctl;
        ctl.toggleDarkMode();
        QCOMPARE(t.scope->themeMode()->mode(), ThemeModeState::Dark);
    }

    void logoutSignsOutWhateverTheServerSays_data()
    {
        QTest::addColumn<int>("status");
        // Whatever status the server gives, the local session must still end.
        QTest::newRow("accepted") << 200;
        QTest::newRow("server error") << 500;
        QTest::newRow("unauthorised") << 401;
    }
    void logoutSignsOutWhateverTheServerSays()
    {
        QFETCH(int, status);
        TestScope t;
        t.signIn();
        t.service.onJson("POST", QStringLiteral("/auth/logout"), QJsonObject{}, status);
        ShellController ctl;
        syncAwait(ctl.logoutAsync());
        QCOMPARE(t.service.requestsTo("POST", QStringLiteral("/auth/logout")).size(), 1);
        // The request carries the token from signIn() as a bearer token.
        QCOMPARE(t.service.requestsTo("POST", QStringLiteral("/auth/logout")).first().header("authorization"),
                 QByteArray("Bearer tok-1"));
        QVERIFY(!t.session()->signedIn());
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/login"));
    }

    void logoutWithoutConnection()
    {
        TestScope t(300, 300);
        t.signIn();
        // The logout request is never answered, yet logout still completes and signs the user out.
        t.service.on("POST", QStringLiteral("/auth/logout"), ServiceDouble::Reply::hang());
        ShellController ctl;
        syncAwait(ctl.logoutAsync());
        QVERIFY(!t.session()->signedIn());
    }

    void deleteNeedsConfirmation_data()
    {
        QTest::addColumn<QVariant>("answer");
        // Only the boolean true confirms; a cancel, a tap outside and the text "true" all leave
        // the account untouched.
        QTest::newRow("cancel") << QVariant(false);
        QTest::newRow("tap outside") << QVariant();
        QTest::newRow("text true is not a yes") << QVariant(QStringLiteral("true"));
    }
    void deleteNeedsConfirmation()
    {
        QFETCH(QVariant, answer);
        TestScope t;
        t.signIn();
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &) { return answer; };
        ShellController ctl;
        syncAwait(ctl.confirmDeleteAsync());
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown, QList{Sheets::Sheet::DeleteAccount});
        // No request at all is sent when the deletion is not confirmed.
        QCOMPARE(t.service.count(), 0);
        QVERIFY(t.session()->signedIn());
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/dashboard"));
    }

    void deleteConfirmed()
    {
        TestScope t;
        t.signIn();
        t.service.onJson("DELETE", QStringLiteral("/me"), QJsonObject{});
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(true); };
        ShellController ctl;
        syncAwait(ctl.confirmDeleteAsync());
        QCOMPARE(t.service.requestsTo("DELETE", QStringLiteral("/me")).size(), 1);
        QVERIFY(!t.session()->signedIn());
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/login"));
        // A successful deletion shows no snack.
        QVERIFY(t.snacks().isEmpty());
    }

    void deleteFailureKeepsTheSession_data()
    {
        QTest::addColumn<bool>("hang");
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << false << 500;
        QTest::newRow("refused") << false << 422;
        // A hung request ends in the same way as a server error or a refusal: the session is kept,
        // the route is unchanged and one failure snack is shown.
        QTest::newRow("time-out") << true << 0;
    }
    void deleteFailureKeepsTheSession()
    {
        QFETCH(bool, hang);
        QFETCH(int, status);
        TestScope t(300, 300);
        t.signIn();
        if (hang)
            t.service.on("DELETE", QStringLiteral("/me"), ServiceDouble::Reply::hang());
        else
            t.service.onJson("DELETE", QStringLiteral("/me"), QJsonObject{{QStringLiteral("message"), QStringLiteral("no")}}, status);
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(true); };
        ShellController ctl;
        syncAwait(ctl.confirmDeleteAsync());
        QVERIFY(t.session()->signedIn());
        QCOMPARE(t.scope->router()->path(), QStringLiteral("/dashboard"));
        QCOMPARE(t.snacks(),
                 QStringList{QStringLiteral("Could not delete your account right now. Please try again.")});
    }

    void documentsOpenInTheSheet()
    {
        TestScope t;
        QVariantMap props;
        // The answer hook stores the properties the sheet was opened with and answers with a
        // dismissal.
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &p) {
            props = p;
            return QVariant();
        };
        ShellController ctl;
        ctl.openDocument(QStringLiteral("terms"));
        // Polled, because the sheet may be asked for only after openDocument has returned.
        QTRY_COMPARE(props.value(QStringLiteral("title")).toString(), QStringLiteral("Terms of service"));
        QVERIFY(props.value(QStringLiteral("text")).toString().startsWith(QStringLiteral("By using Orvinta")));
        ctl.rateApp();
        // Rating only shows a snack.
        QCOMPARE(t.snacks(), QStringList{QStringLiteral("Thanks! App store rating opens here.")});
    }
};

// Creates the application object that clipboard access needs and runs each private slot, calling
// its _data slot first where one exists.
QTEST_MAIN(ShellControllerTest)
#include "test_shell_controller.moc"
