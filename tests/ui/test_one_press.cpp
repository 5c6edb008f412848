// One press, one request, in the real root window: a double click on a button that sends, pays,
// schedules, saves or deletes, against a service that answers at once, sends one request; the
// end of the double click on a button that has turned into the next step does nothing; a sheet
// on its way out takes no press.
#include "support/test_access.h"
#include "support/json_text.h"
#include "support/routed_window.h"
#include "support/test_scope.h"
#include "ui/account/settings_screen.h"
#include "ui/account/wallet_screen.h"
#include "ui/auth/auth_form_state.h"
#include "ui/auth/otp_login_screen.h"
#include "ui/auth/verify_phone_screen.h"
#include "ui/campaigns/bulk_email_screen.h"
#include "ui/campaigns/bulk_sms_screen.h"
#include "ui/campaigns/email_branding_screen.h"
#include "ui/campaigns/reminders_screen.h"
#include "ui/campaigns/voice_calls_screen.h"
#include "ui/campaigns/voice_schedule.h"
#include "ui/campaigns/voice_source.h"
#include "widgets/recipient_picker/recipient_picker.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QStyleHints>
#include <QTest>
#include <functional>

namespace {
// The state object of a type under `root`, in the item tree (sheets hang under the overlay).
template<typename T>
T *stateUnder(QQuickItem *root)
{
    // A null root gives null, so a page or content item that is missing makes the caller's fill
    // report false instead of crashing.
    if (!root)
        return nullptr;
    // Each level checks its own QObject children before recursing into visual child items, so a
    // state object on a nearer item wins over a deeper one.
    if (T *own = root->findChild<T *>(QString(), Qt::FindDirectChildrenOnly))
        return own;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        if (T *found = stateUnder<T>(child))
            return found;
    return nullptr;
}

// The kit's button showing `label`, once it shows and takes presses.
QQuickItem *button(const WindowDriver &ui, const QString &label)
{
    QQuickItem *found = nullptr;
    // The assignment inside the predicate keeps what the last poll found; after 5000 ms it returns
    // that, which may be null, and the caller checks only for null.
    spinUntil([&] { return (found = ui.find(label)) && found->isEnabled(); }, 5000);
    return found;
}

// The item is scrolled into view and given 30 ms before mapping, so the point is where the item
// sits after scrolling, not where it was.
QPoint centreOf(QQuickItem *item)
{
    WindowDriver::scrollIntoView(item);
    QTest::qWait(30);
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Two clicks `gapMs` apart on the same spot, as a hurried person makes them: the platform sees a
// double click (QTest otherwise spaces its clicks to avoid one).
void doubleClick(QQuickWindow *window, QPoint at, int gapMs = 60)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    // QTest stamps each click a double-click interval after the last; taking back all but gapMs of
    // it stamps the second click gapMs after the first (60 ms, well inside the 400 ms set in
    // init()), so the platform reports a double click.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - gapMs;
    // The real wait lets the first click's effects run, such as a button turning into the next
    // step, before the second click lands.
    QTest::qWait(gapMs);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

// One row of the double-click table: where to go, how to fill the form, which button to press and
// which request that press must send once.
struct Road
{
    // Plain C string because it becomes the QTest data row tag.
    const char *name;
    // A router location, which may carry a query such as the voice schedule's.
    QString location;
    QString screen;
    // Fills the form (and opens what the button lies in); false when it could not.
    std::function<bool(TestScope &, RoutedWindow &)> fill;
    // The text that ui.find matches to locate the button.
    QString label;
    QByteArray method;
    // Method and path together select the requests that are counted.
    QString path;
};

// Opens the schedule's date-time picker, confirms it with "Done", and waits until a moment is set
// and popups have settled; false if the state object, the "Done" item or its click is missing.
bool pickVoiceMoment(RoutedWindow &w)
{
    auto *voice = stateUnder<VoiceCallsScreenState>(w.ui.page());
    if (!voice)
        return false;
    voice->schedule()->pickDateTime();
    QQuickItem *done = w.ui.waitFor(QStringLiteral("Done"));
    if (!done || !w.ui.clickItem(done))
        return false;
    // Waiting for popups to settle keeps the later press on the button from landing on a picker
    // still on screen.
    return spinUntil([&] { return voice->schedule()->scheduledAt().has_value() && w.ui.popupsSettled(); });
}

// Built fresh on every call; row order matters, since data rows carry indexes and
// closingSheetTakesNoPress takes index 4, the reminder row.
QList<Road> roads()
{
    return {
        {"Send now (bulk SMS)", "/sms", "bulkSmsScreen",
         [](TestScope &, RoutedWindow &w) {
             auto *s = stateUnder<BulkSmsScreenState>(w.ui.page());
             if (!s)
                 return false;
             // The recipient goes straight into the picker's item list rather than through its UI.
             s->recipients()->items() << Recipient{QString(), QStringLiteral("+12025551000")};
             s->setMessage(QStringLiteral("Sale today"));
             return true;
         },
         "Send now", "POST", "/sms/send"},
        {"Send email", "/email", "bulkEmailScreen",
         [](TestScope &, RoutedWindow &w) {
             auto *s = stateUnder<BulkEmailScreenState>(w.ui.page());
             if (!s)
                 return false;
             s->setAddress(QStringLiteral("a@b.co"));
             // addManual turns the typed address into a recipient; the fill succeeds only when
             // exactly one recipient resulted.
             s->addManual();
             s->setSubject(QStringLiteral("Hello"));
             s->setMessage(QStringLiteral("Body"));
             return s->recipients().size() == 1;
         },
         "Send email", "POST", "/email/send"},
        {"Call Now", "/voice", "voiceCallsScreen",
         [](TestScope &, RoutedWindow &w) {
             auto *s = stateUnder<VoiceCallsScreenState>(w.ui.page());
             if (!s)
                 return false;
             // Three recipients, matching the three placed calls in the /voice/call reply.
             TestAccess::addPicked(s->recipients(), QList<Recipient>{{"A", "+1"}, {"B", "+2"}, {"C", "+3"}});
             // The speech tab is selected so the typed text is the call's source.
             s->source()->selectSource(VoiceSourceState::SpeechTab);
             s->source()->setSpeech(QStringLiteral("Your order is ready."));
             return true;
         },
         "Call Now", "POST", "/voice/call"},
        {"Schedule Voice Call", "/voice?schedule=1", "voiceCallsScreen",
         [](TestScope &, RoutedWindow &w) {
             auto *s = stateUnder<VoiceCallsScreenState>(w.ui.page());
             if (!s)
                 return false;
             TestAccess::addPicked(s->recipients(), QList<Recipient>{{"A", "+1"}});
             s->source()->selectSource(VoiceSourceState::SpeechTab);
             s->source()->setSpeech(QStringLiteral("Your order is ready."));
             // The schedule button needs a chosen moment, so the fill fails when the picker could
             // not set one.
             return pickVoiceMoment(w);
         },
         "Schedule Voice Call", "POST", "/voice/schedule"},
        {"Schedule reminder", "/reminders", "remindersScreen",
         [](TestScope &, RoutedWindow &w) {
             // The reminder form lives in a sheet that addReminder opens; its state is searched
             // from the window's content item because the sheet is not under the page.
             if (!w.ui.click(QStringLiteral("addReminder")) || !w.ui.waitFor(QStringLiteral("Schedule reminder")))
                 return false;
             auto *s = stateUnder<CreateReminderSheetState>(w.ui.window->contentItem());
             if (!s)
                 return false;
             s->setToNumber(QStringLiteral("+12025550123"));
             s->setMessage(QStringLiteral("Call the supplier"));
             return true;
         },
         "Schedule reminder", "POST", "/reminders"},
        {"Save branding", "/email-branding", "emailBrandingScreen",
         [](TestScope &, RoutedWindow &w) {
             auto *s = stateUnder<EmailBrandingScreenState>(w.ui.page());
             if (!s)
                 return false;
             s->setBrandName(QStringLiteral("Orvinta Shop"));
             return true;
         },
         "Save branding", "POST", "/email/branding"},
        {"Send me a code", "/otp-login", "otpLoginScreen",
         [](TestScope &, RoutedWindow &w) {
             auto *s = stateUnder<OtpLoginScreenState>(w.ui.page());
             if (!s)
                 return false;
             s->setIdentifier(QStringLiteral("ada@example.com"));
             return true;
         },
         "Send me a code", "POST", "/auth/otp/request"},
        {"Send Code", "/verify-phone", "verifyPhoneScreen",
         [](TestScope &, RoutedWindow &w) {
             auto *s = stateUnder<VerifyPhoneScreenState>(w.ui.page());
             if (!s)
                 return false;
             s->setPhone(QStringLiteral("2025550123"));
             return true;
         },
         "Send Code", "POST", "/auth/phone/send"},
        {"Redeem code (wallet)", "/wallet", "walletScreen",
         [](TestScope &, RoutedWindow &w) {
             auto *s = stateUnder<WalletScreenState>(w.ui.page());
             // The state is on the page, but the code field only shows once the redeem sheet is
             // open.
             if (!s || !w.ui.click(QStringLiteral("actionRedeem")) || !w.ui.waitFor(QStringLiteral("Redeem code")))
                 return false;
             s->setCode(QStringLiteral("WELCOME500"));
             return true;
         },
         "Redeem code", "POST", "/wallet/redeem-promo"},
        {"Save name (settings)", "/settings", "settingsScreen",
         [](TestScope &, RoutedWindow &w) {
             auto *s = stateUnder<SettingsScreenState>(w.ui.page());
             if (!s)
                 return false;
             s->setNameText(QStringLiteral("Ada Obi-Okafor"));
             return true;
         },
         "Save name", "PUT", "/me/profile"},
        {"Save Contact", "/contacts", "contactsScreen",
         [](TestScope &, RoutedWindow &w) {
             if (!w.ui.click(QStringLiteral("addContact")))
                 return false;
             QQuickItem *save = w.ui.waitFor(QStringLiteral("saveContact"));
             // Walks up from the save button to the first ancestor with a non-null "form" property
             // and fills it through properties; if the button never appeared the loop does not run
             // and the fill fails.
             for (QQuickItem *p = save; p; p = p->parentItem())
                 if (auto *form = p->property("form").value<QObject *>()) {
                     form->setProperty("name", QStringLiteral("Ada Obi"));
                     form->setProperty("phone", QStringLiteral("+12025550123"));
                     return true;
                 }
             return false;
         },
         "Save Contact", "POST", "/contacts"},
        {"Choose Plan (plans)", "/plans", "plansScreen", [](TestScope &, RoutedWindow &) { return true; }, "Choose Plan",
         "POST", "/account/dev-plan"},
        {"Subscribe (add-ons)", "/addons", "addonsScreen", [](TestScope &, RoutedWindow &) { return true; },
         QStringLiteral("Subscribe \u2014 \u20A6 1,500/mo"), "POST", "/addons/subscribe"},
    };
}
} // namespace

class OnePressTest : public QObject
{
    Q_OBJECT

    // A service that answers every request at once.
    static void answerAtOnce(TestScope &t)
    {
        // Any request without its own route gets an empty data list, so each screen's loads
        // succeed.
        t.service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{QStringLiteral("data"), QJsonArray{}}});
        });
        // Each button's request and the GET loads its screen depends on get an immediate 200
        // answer.
        t.service.on("POST", "/sms/send", answer(200, j("{'status':'sent','credit_charged':1}")));
        t.service.on("POST", "/sms/estimate", answer(200, j("{'data':{'total_minor':250}}")));
        t.service.on("POST", "/email/send", answer(200, j("{'sent':1}")));
        t.service.on("POST", "/voice/call", answer(200, j("{'bulk':true,'placed':3,'total':3}")));
        t.service.on("POST", "/voice/schedule", answer(200, j("{'recipients':1}")));
        t.service.on("POST", "/reminders", answer(200, j("{}")));
        t.service.on("GET", "/email/branding", answer(200, j("{'data':{'is_custom':false}}")));
        t.service.on("POST", "/email/branding", answer(200, j("{'data':{'is_custom':true}}")));
        t.service.on("POST", "/auth/otp/request", answer(200, j("{'message':'Code sent.'}")));
        t.service.on("POST", "/auth/phone/send", answer(200, j("{'message':'Code sent.'}")));
        t.service.on("POST", "/wallet/redeem-promo", answer(200, j("{'message':'Redeemed.'}")));
        t.service.on("PUT", "/me/profile", answer(200, j("{'user':{'name':'Ada Obi-Okafor'}}")));
        t.service.on("POST", "/contacts", answer(200, j("{'id':7}")));
        // /me answers with the default user, so a profile reload keeps the signed-in person.
        t.service.on("GET", "/me", ServiceDouble::Reply::json(TestScope::defaultUser()));
        t.service.on("GET", "/plans", answer(200, j("{'data':[{'key':'starter','name':'Starter','price_minor':1000},"
                                                  "{'key':'pro','name':'Pro','price_minor':2500}]}")));
        t.service.on("POST", "/account/dev-plan", answer(200, j("{'user':{'plan':{'key':'pro','name':'Pro'}}}")));
        t.service.on("GET", "/addons", answer(200, j("{'data':[{'key':'email','name':'Bulk Email','price_minor':900,"
                                                   "'price_display':'\u20A6 1,500'}],'active':[]}")));
        t.service.on("POST", "/addons/subscribe", answer(200, j("{'authorization_url':'https://p/x','reference':'r'}")));
    }

    // The code-login screen stays signed out; the phone screen is reached by a user marked
    // unverified, every other screen by the default user.
    static void signInFor(TestScope &t, const QString &location)
    {
        if (location == QLatin1String("/otp-login"))
            return;
        QJsonObject user = TestScope::defaultUser();
        if (location == QLatin1String("/verify-phone"))
            user.insert(QStringLiteral("phone_verified"), false);
        t.signIn(QStringLiteral("tok-1"), user);
    }

    // The root window on `location`: the sign-in screens are not reached through the dashboard.
    static bool open(RoutedWindow &w, TestScope &t, const QString &location, const QString &screen)
    {
        // Sign-in screens are routed first and the root QML created afterwards, so the app starts
        // on them; the window must then be active and settled on the screen.
        if (location != QLatin1String("/otp-login") && location != QLatin1String("/verify-phone"))
            return w.open(t, location, screen);
        t.scope->router()->go(location);
        w.root = createQml(w.engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        if (!w.root)
            return false;
        w.ui.window = qobject_cast<QQuickWindow *>(w.root.get());
        w.ui.window->requestActivate();
        return QTest::qWaitForWindowActive(w.ui.window) && w.ui.settledOn(screen);
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    // init runs before each row, restoring the 400 ms interval that closingSheetTakesNoPress
    // lowers to 1 ms.
    void init() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(400); }

    // Rows carry an index rather than a Road, and the test rebuilds the list to fetch its row.
    void doubleClickSendsOnce_data()
    {
        QTest::addColumn<int>("road");
        const QList<Road> all = roads();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all.at(i).name) << i;
    }
    void doubleClickSendsOnce()
    {
        QFETCH(int, road);
        const Road r = roads().at(road);
        TestScope t;
        answerAtOnce(t);
        signInFor(t, r.location);
        RoutedWindow w;
        QVERIFY(open(w, t, r.location, r.screen));
        // A tall window leaves room for long forms before scrolling is needed; the wait lets the
        // layout follow the resize.
        w.ui.window->resize(1280, 1700);
        QTest::qWait(100);
        QVERIFY(r.fill(t, w));
        QQuickItem *target = button(w.ui, r.label);
        QVERIFY2(target, qPrintable(r.label));
        // The baseline leaves out requests to the same method and path sent before the press, such
        // as during filling.
        const qsizetype before = t.service.requestsTo(r.method, r.path).size();

        doubleClick(w.ui.window, centreOf(target));
        // The first click's request must arrive before the count is checked.
        QVERIFY(spinUntil([&] { return t.service.requestsTo(r.method, r.path).size() > before; }));
        QTest::qWait(400); // whatever the second click started has reached the service by now
        // Exactly one request beyond the baseline: the second click sent nothing.
        QCOMPARE(t.service.requestsTo(r.method, r.path).size() - before, 1);
        // The second click did not act on what the button became (the code steps' "Verify …").
        QCOMPARE(t.service.requestsTo("POST", "/auth/otp/login").size(), 0);
        QCOMPARE(t.service.requestsTo("POST", "/auth/phone/verify").size(), 0);
        // ... nor checked the empty code field ("Enter the code we sent you.").
        if (auto *form = stateUnder<AuthFormState>(w.ui.page()))
            QCOMPARE(form->error(), QString());
    }

    // A sheet on its way out takes no press: the reminder sheet, closed by its own success or by
    // a tap outside, and pressed again during its exit (slow presses: no double click).
    void closingSheetTakesNoPress_data()
    {
        QTest::addColumn<bool>("saved"); // closed by a save; else by a tap outside
        QTest::newRow("after its save") << true;
        QTest::newRow("after a tap outside") << false;
    }
    void closingSheetTakesNoPress()
    {
        QFETCH(bool, saved);
        // A 1 ms interval keeps the two separate clicks from ever being read as a double click.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
        TestScope t;
        answerAtOnce(t);
        signInFor(t, QStringLiteral("/reminders"));
        RoutedWindow w;
        QVERIFY(open(w, t, QStringLiteral("/reminders"), QStringLiteral("remindersScreen")));
        // Index 4 is the reminder row, whose fill opens and fills the sheet.
        QVERIFY(roads().at(4).fill(t, w));
        QQuickItem *target = button(w.ui, QStringLiteral("Schedule reminder"));
        QVERIFY(target);
        // The button's point is taken while the sheet is open and reused for the press during its
        // exit.
        const QPoint at = centreOf(target);
        // Saving clicks the button; otherwise the click lands 10 px below the window's top edge,
        // which the test takes to be outside the sheet.
        if (saved)
            QTest::mouseClick(w.ui.window, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(w.ui.window, Qt::LeftButton, {}, QPoint(w.ui.window->width() / 2, 10));
        // After a save the wait lasts until a snack shows; after a tap outside the predicate holds
        // at once.
        QVERIFY(spinUntil([&] { return !t.snacks().isEmpty() || !saved; }));
        QTest::qWait(40); // well inside the sheet's exit
        QTest::mouseClick(w.ui.window, Qt::LeftButton, {}, at);
        QTest::qWait(400);
        // After a save only that first request may exist; after a tap outside none, since the
        // second press hit a closing sheet.
        QCOMPARE(t.service.requestsTo("POST", "/reminders").size(), saved ? 1 : 0);
    }
};

QTEST_MAIN(OnePressTest)
#include "test_one_press.moc"
