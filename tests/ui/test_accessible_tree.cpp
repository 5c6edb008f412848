// What assistive technologies read from the real root window, through Qt's accessibility
// interfaces (what the desktop's bridge hands a screen reader): secret fields give out no clear
// text, shown texts are there with their current text, states reach the tree, and controls and
// dialogs have names.
#include "core/router/router.h"
#include "core/sheets.h"
#include "widgets/calling_overlay/calling_screen.h"
#include "support/qml_harness.h"
#include "support/sheet_road.h"
#include "support/test_scope.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickStyle>
#include <QMap>
#include <QTest>
#include <functional>

namespace {
// Every node below `root`, depth first.
void walk(QAccessibleInterface *root, const std::function<void(QAccessibleInterface *)> &visit, int depth = 0)
{
    if (!root || !root->isValid() || depth > 80)
        return;
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), visit, depth + 1);
}

QList<QAccessibleInterface *> shownNodes(QQuickWindow *window)
{
    QList<QAccessibleInterface *> out;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface *i) {
        if (!i->state().invisible)
            out << i;
    });
    return out;
}

// The shown node that reads `text` (as its name, or as its value).
QAccessibleInterface *nodeReading(QQuickWindow *window, const QString &text)
{
    for (QAccessibleInterface *i : shownNodes(window))
        if (i->text(QAccessible::Name) == text || i->text(QAccessible::Value) == text)
            return i;
    return nullptr;
}

QString dump(QQuickWindow *window)
{
    QStringList lines;
    for (QAccessibleInterface *i : shownNodes(window))
        lines << QStringLiteral("%1 '%2'").arg(int(i->role())).arg(i->text(QAccessible::Name));
    return lines.join(QLatin1Char('\n'));
}

bool isControl(QAccessible::Role r)
{
    return r == QAccessible::Button || r == QAccessible::CheckBox || r == QAccessible::RadioButton
           || r == QAccessible::EditableText || r == QAccessible::ComboBox || r == QAccessible::PageTab
           || r == QAccessible::Link || r == QAccessible::Slider || r == QAccessible::SpinBox;
}

// Every text the field's text interface and value give out.
QString readable(QQuickItem *field)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(field);
    if (!i)
        return {};
    QString all = i->text(QAccessible::Value) + QLatin1Char('|') + i->text(QAccessible::Name);
    if (QAccessibleTextInterface *t = i->textInterface()) {
        all += QLatin1Char('|') + t->text(0, t->characterCount());
        int s = 0, e = 0;
        all += QLatin1Char('|') + t->textAtOffset(0, QAccessible::LineBoundary, &s, &e);
    }
    return all;
}

// A call timer the test ticks by hand.
struct HandTimer : CallTimer
{
    std::function<void()> tick;
    bool active = false;
    void start(int, std::function<void()> t) override
    {
        tick = std::move(t);
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
};

QJsonObject contact(qint64 id, const QString &name, const QString &phone)
{
    return QJsonObject{{"id", id}, {"name", name}, {"phone", phone}, {"source", "manual"}, {"tags", QJsonArray{}}};
}

// The popup frame around a shown sheet: the dialog node.
QAccessibleInterface *dialogNode(QQuickWindow *window)
{
    for (QAccessibleInterface *i : shownNodes(window))
        if (i->role() == QAccessible::Dialog && i->object() && i->object()->inherits("QQuickPopupItem"))
            return i;
    return nullptr;
}
} // namespace

class AccessibleTreeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }
    // A screen reader comes to a window that is already up: the tree is asked for only then.
    void init()
    {
        QAccessible::setActive(false);
    }

    // A password typed into a hidden field: the tree has its mask, the password state and the
    // field's label, hidden from the start and hidden again after "Show password".
    void passwordFields_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("dialog"); // 0: none (signed out), 1: change password, 2: disable two-factor
        QTest::newRow("sign-in") << "/login" << "loginScreen" << "loginPassword" << "Password" << 0;
        QTest::newRow("registration") << "/register" << "registerScreen" << "registerPassword" << "Create Password" << 0;
        QTest::newRow("registration confirm") << "/register" << "registerScreen" << "registerConfirm" << "Confirm Password" << 0;
        QTest::newRow("recovery") << "/reset-password?email=a%40b.co" << "resetPasswordScreen" << "resetPassword" << "New Password" << 0;
        QTest::newRow("change password") << "/settings" << "settingsScreen" << "currentPassword" << "Current password" << 1;
        QTest::newRow("disable two-factor") << "/settings" << "settingsScreen" << "disablePassword" << "Confirm your password" << 2;
    }
    void passwordFields()
    {
        QFETCH(QString, route);
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(int, dialog);
        Road r; // signed in; signed out again for the sign-in screens
        if (dialog == 0)
            r.t.session()->clearSession();
        std::unique_ptr<QObject> root = createQml(r.w.engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
        QVERIFY(root);
        WindowDriver ui;
        ui.window = qobject_cast<QQuickWindow *>(root.get());
        ui.window->resize(1280, 900);
        ui.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui.window));
        r.t.scope->router()->go(route);
        QVERIFY(ui.settledOn(screen));
        QAccessible::setActive(true);
        if (dialog == 1)
            QVERIFY(ui.tap(QStringLiteral("passwordButton")));
        else if (dialog == 2)
            r.sheets()->open(Sheets::Sheet::SettingsDisableTwoFactor);
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = ui.find(field)));
        if (dialog != 0) { // the dialog is named by its title
            const QString title = dialog == 1 ? QStringLiteral("Change password") : QStringLiteral("Disable two-factor");
            QTRY_COMPARE(dialogNode(ui.window) ? dialogNode(ui.window)->text(QAccessible::Name) : QString(), title);
        }
        if (!input->inherits("QQuickTextInput"))
            input = input->findChild<QQuickItem *>(field);
        QVERIFY(input);
        const QString secret = QStringLiteral("secret-1");
        QVERIFY(ui.type(field, secret));
        QTRY_COMPARE(input->property("text").toString(), secret);
        auto check = [&](const char *when) {
            QAccessibleInterface *i = QAccessible::queryAccessibleInterface(input);
            QVERIFY2(i, when);
            QCOMPARE(i->role(), QAccessible::EditableText);
            QVERIFY2(i->state().passwordEdit, when);
            QVERIFY2(!readable(input).contains(QStringLiteral("secret")), qPrintable(QString::fromLatin1(when) + ": " + readable(input)));
            // Qt 6.4 withholds the name of an item it reports as a password edit; the label is
            // then its description.
            const QString label = i->text(QAccessible::Name).isEmpty() ? i->text(QAccessible::Description) : i->text(QAccessible::Name);
            QCOMPARE(label, name);
        };
        check("hidden");
        if (QQuickItem *eye = ui.find(field + QStringLiteral("Eye")); eye && eye->isVisible()) {
            QVERIFY(ui.clickItem(eye));
            QTRY_COMPARE(input->property("echoMode").toInt(), 0);
            QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(input);
            QVERIFY(!shown->state().passwordEdit);
            QCOMPARE(shown->text(QAccessible::Value), secret); // drawn in the clear, read so
            QVERIFY(ui.clickItem(ui.find(field + QStringLiteral("Eye"))));
            QTRY_VERIFY(input->property("echoMode").toInt() != 0);
            QVERIFY(ui.type(field, QStringLiteral("x")));
            check("hidden again");
        }
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // Sheets, dialogs and snacks whose texts come and change while they show: each text is in the
    // tree with its current text, the sheet's frame takes its title, and a snack is announced.
    void textsInTree_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("dialogName");
        QTest::newRow("contact sheet, access refused")
            << 0 << QStringList{"Contacts access is needed to import from your phone."} << "Select contacts";
        QTest::newRow("contact sheet, nothing saved") << 1 << QStringList{"No contacts found."} << "Select contacts";
        QTest::newRow("contact sheet, load failed") << 2 << QStringList{"Could not load contacts."} << "Select contacts";
        QTest::newRow("contact sheet, rows") << 3 << QStringList{"Ann Lee", "+15550001"} << "Select contacts";
        QTest::newRow("privacy policy") << 4 << QStringList{"Privacy policy", "Body of the policy."} << "Privacy policy";
        QTest::newRow("snack") << 5 << QStringList{"Add a recipient and a message."} << "";
        QTest::newRow("snack replaced") << 6 << QStringList{"Invalid or expired promo code"} << "";
    }
    void textsInTree()
    {
        QFETCH(int, scenario);
        QFETCH(QStringList, texts);
        QFETCH(QString, dialogName);
        Road r;
        if (scenario == 1)
            r.t.service.onJson("GET", "/contacts", Road::withData(QJsonArray{}));
        else if (scenario == 2)
            r.t.service.onJson("GET", "/contacts", QJsonObject{}, 500);
        else
            r.t.service.onJson("GET", "/contacts", Road::withData(QJsonArray{contact(1, "Ann Lee", "+15550001")}));
        QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        QAccessible::setActive(true);
        QQuickWindow *w = r.ui().window;
        switch (scenario) {
        case 0:
            r.sheets()->open(Sheets::Sheet::ContactPicker, {{"source", "device"}});
            QVERIFY(r.ui().waitFor(QStringLiteral("Not now")));
            QVERIFY(r.ui().tap(QStringLiteral("Not now")));
            break;
        case 1:
        case 2:
        case 3:
            r.sheets()->open(Sheets::Sheet::ContactPicker, {{"source", "saved"}});
            break;
        case 4:
            r.sheets()->open(Sheets::Sheet::Document, {{"title", "Privacy policy"}, {"text", "Body of the policy."}});
            break;
        case 5:
            r.t.scope->feedback()->snack(QStringLiteral("Add a recipient and a message."));
            break;
        case 6:
            r.t.scope->feedback()->snack(QStringLiteral("Saved."));
            QTRY_VERIFY(nodeReading(w, QStringLiteral("Saved.")));
            r.t.scope->feedback()->snack(QStringLiteral("Invalid or expired promo code"));
            break;
        }
        for (const QString &text : texts) {
            QTRY_VERIFY2(nodeReading(w, text), qPrintable(text + QStringLiteral("\n") + dump(w)));
            QAccessibleInterface *n = nodeReading(w, text);
            // A document's body is read as itself, not under the title.
            QVERIFY2(n->role() != QAccessible::Dialog || text == dialogName, qPrintable(text));
        }
        if (!dialogName.isEmpty()) {
            QTRY_VERIFY(dialogNode(w));
            QCOMPARE(dialogNode(w)->text(QAccessible::Name), dialogName);
        } else {
            // A snack is an alert: read out as it comes. (The alert event itself is not seen here:
            // the offscreen platform has no accessibility bridge, so Qt drops every event.)
            QCOMPARE(nodeReading(w, texts.last())->role(), QAccessible::AlertMessage);
        }
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // States the views set reach the tree: the lit destination is checked, ticks are check boxes
    // with their state, a button that takes no press is disabled, and every control has a name.
    void states_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("checkedName");
        QTest::addColumn<QString>("uncheckedName");
        QTest::newRow("side rail") << "/contacts" << "contactsScreen" << 1280 << "Contacts" << "Home";
        QTest::newRow("bottom bar") << "/contacts" << "contactsScreen" << 700 << "Contacts" << "Home";
        QTest::newRow("rail, account") << "/settings" << "settingsScreen" << 1280 << "Account & security" << "Home";
    }
    void states()
    {
        QFETCH(QString, route);
        QFETCH(QString, screen);
        QFETCH(int, width);
        QFETCH(QString, checkedName);
        QFETCH(QString, uncheckedName);
        Road r;
        QVERIFY(r.open(route, screen));
        QAccessible::setActive(true);
        QQuickWindow *w = r.ui().window;
        w->resize(width, 900);
        QTest::qWait(100);
        auto button = [&](const QString &name) -> QAccessibleInterface * {
            for (QAccessibleInterface *i : shownNodes(w))
                if (i->text(QAccessible::Name) == name && isControl(i->role()))
                    return i;
            return nullptr;
        };
        QTRY_VERIFY2(button(checkedName), qPrintable(dump(w)));
        QVERIFY(button(checkedName)->state().checked);
        QVERIFY(button(checkedName)->state().checkable);
        QVERIFY(button(uncheckedName));
        QVERIFY(!button(uncheckedName)->state().checked);
        // Lit after a move, with the tree already up.
        r.t.scope->router()->go(QStringLiteral("/dashboard"));
        QVERIFY(r.ui().settledOn(QStringLiteral("dashboardScreen")));
        QTRY_VERIFY(button(uncheckedName) && button(uncheckedName)->state().checked);
        QVERIFY(!button(checkedName)->state().checked);
        QStringList unnamed;
        for (QAccessibleInterface *i : shownNodes(w))
            if (isControl(i->role()) && i->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QString::fromLatin1(i->object() ? i->object()->metaObject()->className() : "?");
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    // On every signed-in route, at both widths, every control the tree shows has a name.
    void controlsNamed_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        const QStringList routes{"/dashboard", "/wallet", "/plans", "/addons", "/voice", "/sms", "/tts", "/email",
                                 "/email-branding", "/contacts", "/billing", "/settings", "/reminders", "/recordings",
                                 "/scheduled", "/voice-history", "/sms-history", "/email-history", "/audio"};
        for (const QString &route : routes)
            for (int width : {1280, 700})
                QTest::newRow(qPrintable(route + QLatin1Char(' ') + QString::number(width))) << route << width;
    }
    void controlsNamed()
    {
        QFETCH(QString, route);
        QFETCH(int, width);
        Road r;
        QString screen = route.mid(1);
        const QMap<QString, QString> names{{"/voice", "voiceCallsScreen"}, {"/sms", "bulkSmsScreen"}, {"/email", "bulkEmailScreen"},
                                           {"/email-branding", "emailBrandingScreen"}, {"/voice-history", "voiceHistoryScreen"},
                                           {"/sms-history", "smsHistoryScreen"}, {"/email-history", "emailHistoryScreen"},
                                           {"/audio", "audioLibraryScreen"}};
        screen = names.value(route, screen + QStringLiteral("Screen"));
        QVERIFY(r.open(route, screen));
        QQuickWindow *w = r.ui().window;
        w->resize(width, 900);
        QAccessible::setActive(true);
        QTest::qWait(300);
        QStringList unnamed;
        for (QAccessibleInterface *i : shownNodes(w))
            if (isControl(i->role()) && i->text(QAccessible::Name).trimmed().isEmpty()
                && i->text(QAccessible::Description).trimmed().isEmpty())
                unnamed << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(i->object() ? i->object()->metaObject()->className() : "?"),
                                                     i->object() ? i->object()->objectName() : QString());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    // The ticks of the contact sheet and of "Create group" are check boxes that say whether
    // they are ticked.
    void ticks_data()
    {
        QTest::addColumn<bool>("createGroup");
        QTest::newRow("contact sheet") << false;
        QTest::newRow("create group") << true;
    }
    void ticks()
    {
        QFETCH(bool, createGroup);
        Road r;
        r.t.service.onJson("GET", "/contacts", Road::withData(QJsonArray{contact(1, "Ann Lee", "+15550001")}));
        if (createGroup) {
            QVERIFY(r.open(QStringLiteral("/contacts"), QStringLiteral("contactsScreen")));
            QAccessible::setActive(true);
            QVERIFY(r.ui().tap(QStringLiteral("moreButton")));
            QVERIFY(r.ui().waitFor(QStringLiteral("Create group")));
            QVERIFY(r.ui().tap(QStringLiteral("Create group")));
            QVERIFY(r.ui().waitFor(QStringLiteral("groupCreate")));
        } else {
            QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
            QAccessible::setActive(true);
            r.sheets()->open(Sheets::Sheet::ContactPicker, {{"source", "saved"}});
        }
        QQuickWindow *w = r.ui().window;
        const QString rowName = QStringLiteral("Ann Lee, +15550001");
        auto tick = [&]() -> QAccessibleInterface * {
            for (QAccessibleInterface *i : shownNodes(w))
                if (i->text(QAccessible::Name) == rowName)
                    return i;
            return nullptr;
        };
        QTRY_VERIFY2(tick(), qPrintable(dump(w)));
        QCOMPARE(tick()->role(), QAccessible::CheckBox);
        QVERIFY(tick()->state().checkable);
        QVERIFY(!tick()->state().checked);
        QVERIFY(r.ui().clickItem(r.ui().find(QStringLiteral("Ann Lee"))));
        QTRY_VERIFY(tick()->state().checked);
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // A disabled "Save branding" is disabled in the tree too, and the banner saying why is an alert.
    void disabledButton()
    {
        Road r;
        r.t.service.onJson("GET", "/email/branding", QJsonObject{}, 500);
        QVERIFY(r.open(QStringLiteral("/email-branding"), QStringLiteral("emailBrandingScreen")));
        QAccessible::setActive(true);
        QQuickItem *save = r.ui().waitFor(QStringLiteral("saveBranding"));
        QVERIFY(save);
        QTRY_VERIFY(!save->isEnabled());
        QQuickWindow *w = r.ui().window;
        QAccessibleInterface *node = nullptr;
        QTRY_VERIFY((node = nodeReading(w, QStringLiteral("Save branding"))));
        // The banner that says why is an alert with its message.
        const QString why = QStringLiteral("Your branding could not be loaded, so saving is off. Open this page again to retry.");
        QTRY_VERIFY2(nodeReading(w, why), qPrintable(dump(w)));
        QCOMPARE(nodeReading(w, why)->role(), QAccessible::AlertMessage);
        QEXPECT_FAIL("", "Qt 6.4's Qt Quick items never report the disabled state (6.5 reads it from the item)", Continue);
        QVERIFY(node->state().disabled);
    }

    // The live call's clock is one text, not a text per character.
    void callClock()
    {
        std::unique_ptr<CallingScreenState> call; // outlives the window that shows it
        QList<HandTimer *> timers;                // [0] poll, [1] clock, owned by the call
        Road r;
        r.t.service.onJson("GET", "/voice/calls/7", QJsonObject{{"status", "in_progress"}});
        QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        QAccessible::setActive(true);
        auto factory = [&timers] {
            auto timer = std::make_unique<HandTimer>();
            timers << timer.get();
            return std::unique_ptr<CallTimer>(std::move(timer));
        };
        call = std::make_unique<CallingScreenState>(r.t.session(), 7, QStringLiteral("+15550100"),
                                                    QStringLiteral("+15551234567"), factory);
        r.sheets()->open(Sheets::Sheet::CallingScreen, {{"call", QVariant::fromValue<QObject *>(call.get())}});
        call->start();
        QTRY_VERIFY(call->live() && timers.size() == 2);
        for (int i = 0; i < 15; ++i)
            timers[1]->tick();
        QQuickWindow *w = r.ui().window;
        QTRY_VERIFY2(nodeReading(w, QStringLiteral("00:15")), qPrintable(dump(w)));
        QQuickItem *view = r.ui().find(QStringLiteral("callingScreen"));
        QVERIFY(view);
        QStringList pieces;
        for (QAccessibleInterface *i : shownNodes(w))
            if (auto *item = qobject_cast<QQuickItem *>(i->object()); item && view->isAncestorOf(item)
                && QStringList{"0", "1", "5", ":"}.contains(i->text(QAccessible::Name)))
                pieces << i->text(QAccessible::Name);
        QVERIFY2(pieces.isEmpty(), qPrintable(pieces.join(' ')));
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }

    // Each preview button of the text-to-speech library names the message it plays.
    void ttsPreviewNames()
    {
        Road r;
        const QJsonArray saved{QJsonObject{{"id", 1}, {"name", "Welcome"}, {"text", "Hello"}, {"voice", "AWS.Polly.Amy-Neural"}},
                               QJsonObject{{"id", 2}, {"name", "Reminder"}, {"text", "Bye"}, {"voice", "AWS.Polly.Amy-Neural"}}};
        r.t.service.onJson("GET", "/tts", Road::withData(saved));
        QVERIFY(r.open(QStringLiteral("/dashboard"), QStringLiteral("dashboardScreen")));
        QAccessible::setActive(true);
        r.sheets()->open(Sheets::Sheet::TtsLibrary);
        QQuickWindow *w = r.ui().window;
        QTRY_VERIFY2(nodeReading(w, QStringLiteral("Preview Welcome")), qPrintable(dump(w)));
        QVERIFY(nodeReading(w, QStringLiteral("Preview Reminder")));
        QVERIFY(!nodeReading(w, QStringLiteral("Preview")));
    }
};

QTEST_MAIN(AccessibleTreeTest)
#include "test_accessible_tree.moc"
