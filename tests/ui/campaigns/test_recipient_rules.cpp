// The recipient rules as one table, run against both hosts of the shared picker: the bulk SMS
// composer (the picker on the composer's list, as its view builds it) and the voice composer
// (the picker built into its page). The AI draft rule both composers share rides along.
#include "support/test_access.h"
#include "core/countries/detect_country.h"
#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/json_text.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"
#include "ui/campaigns/bulk_sms_screen.h"
#include "ui/campaigns/voice_calls_screen.h"
#include "widgets/recipient_picker/recipient_picker.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One host of the picker, as the rules see it.
struct Host
{
    // Hosts are owned through std::unique_ptr<Host>, so the virtual destructor lets a VoiceHost or
    // SmsHost be destroyed through the base.
    virtual ~Host() = default;
    // The picker the rules drive; for SMS it is a separate state, for voice it belongs to the
    // composer.
    virtual RecipientPickerState &picker() = 0;
    // The recipient list the picker writes into; the rules read rows and counts from it and spy on
    // its rowsChanged.
    virtual RecipientList &list() = 0;
    // Runs the composer's AI draft once the service is scripted; returns the text it left.
    virtual QString draft(TestScope &t, const QString &before) = 0;
};

// The SMS composer's state holds only a list, so the host builds the picker over that list, the
// way the view does.
struct SmsHost : Host
{
    BulkSmsScreenState sms;
    RecipientPickerState state;
    // setRecipients has to come before detect, so the picker is bound to the composer's list
    // before detection starts.
    SmsHost()
    {
        state.setRecipients(sms.recipients());
        state.detect(); // as the view's componentComplete does
    }
    RecipientPickerState &picker() override { return state; }
    RecipientList &list() override { return *sms.recipients(); }
    // The draft works from keywords, so keywords are set as well as the current text; syncAwait
    // waits for the draft before the message is read back.
    QString draft(TestScope &, const QString &before) override
    {
        sms.setMessage(before);
        sms.setKeywords(QStringLiteral("flash sale"));
        syncAwait(sms.draftFromKeywordsAsync());
        return sms.message();
    }
};

// The voice composer owns both its picker and its list, so nothing is built here beyond the
// composer's state.
struct VoiceHost : Host
{
    VoiceCallsScreenState voice;
    RecipientPickerState &picker() override { return *voice.recipients(); }
    RecipientList &list() override { return *voice.recipientList(); }
    // Any sheet the voice draft opens is answered with "remind" before the current speech is set
    // and the draft is run.
    QString draft(TestScope &t, const QString &before) override
    {
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(QStringLiteral("remind")); };
        voice.source()->setSpeech(before);
        syncAwait(voice.source()->draftAsync());
        return voice.source()->speech();
    }
};

// Each value is one rule; rules_data pairs every rule with both hosts and rules runs it as one
// case of the switch.
enum class Rule {
    TypedNumbers,
    NotReadyStays,
    CountryChangeKeepsText,
    DetectionYields,
    PickedLists,
    GroupWithoutName,
    GroupOfNobody,
    NoGroups,
    GroupAlreadyListed,
    GroupFetchFails,
    EmptyDraftKeepsText,
};

} // namespace

// Declaring the metatype lets Rule be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Rule)

class RecipientRulesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestScope> t;
    // A geo double used only by DetectionYields; cleanup resets it after the scope.
    std::unique_ptr<ServiceDouble> geo;
    // The rows the group picker sheet was given, filled by answerGroupSheetWithFirstRow and
    // cleared in init, so one row never sees another row's groups.
    QVariantList groupRowsShown;

    // The router moves first and the host is built after, so the composer already stands on its
    // route when it is made; any host name other than "voice" gives the SMS host.
    std::unique_ptr<Host> makeHost(const QString &host)
    {
        // Both composers stand on their route, so they count as shown.
        if (host == QLatin1String("voice")) {
            t->scope->router()->go(QStringLiteral("/voice"));
            return std::make_unique<VoiceHost>();
        }
        t->scope->router()->go(QStringLiteral("/sms"));
        return std::make_unique<SmsHost>();
    }
    QStringList snacks() const { return t->snacks(); }
    // Counts contact uploads, which typed numbers cause and picked lists do not.
    int uploads() const { return int(t->service.requestsTo("POST", "/contacts/import").size()); }
    // Group sheet answers with the first row and keeps the rows it was shown.
    void answerGroupSheetWithFirstRow()
    {
        // Every sheet is answered with 0, the first row, but only the group picker's "groups"
        // property is kept.
        sheetAnswers(t->scope->sheets()).answer = [this](Sheets::Sheet url, const QVariantMap &props) {
            if (url == Sheets::Sheet::GroupPicker)
                groupRowsShown = props.value("groups").toList();
            return QVariant(0);
        };
    }

private slots:
    // Each data row gets a fresh signed-in scope. The standing replies cover the uploads, the
    // country save, the voice history and the SMS estimate that the composers and rules send.
    void init()
    {
        t = std::make_unique<TestScope>();
        t->signIn();
        groupRowsShown.clear();
        t->service.on("POST", "/contacts/import", answer(200, j("{'created':1}")));
        t->service.on("POST", "/me/country", answer(200, j("{}")));
        t->service.on("GET", "/voice/recent", answer(200, j("{'data':[]}")));
        t->service.on("POST", "/sms/estimate", answer(200, j("{'data':{'estimate_minor':0}}")));
    }
    // The scope is dropped before the geo double.
    void cleanup()
    {
        t.reset();
        geo.reset();
    }

    void rules_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<Rule>("rule");
        // Each entry pairs a readable row name with its rule; rows are named "host: rule".
        const QList<std::pair<const char *, Rule>> rules{
            {"typed numbers are added once and uploaded", Rule::TypedNumbers},
            {"a number not ready stays in the field", Rule::NotReadyStays},
            {"a new country keeps the typed text", Rule::CountryChangeKeepsText},
            {"detection yields to the user's country", Rule::DetectionYields},
            {"picked lists skip repeats and empty phones", Rule::PickedLists},
            {"a group without a name is Group", Rule::GroupWithoutName},
            {"a group of nobody adds and says nothing", Rule::GroupOfNobody},
            {"no groups says so", Rule::NoGroups},
            {"a group already listed still gives its size", Rule::GroupAlreadyListed},
            {"a group that cannot be read changes nothing", Rule::GroupFetchFails},
            {"an empty AI draft keeps the text", Rule::EmptyDraftKeepsText},
        };
        // Two hosts times eleven rules gives 22 rows, so every rule runs against both pickers.
        for (const char *host : {"sms", "voice"})
            for (const auto &[name, rule] : rules)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(host), QLatin1String(name)))) << host << rule;
    }

    void rules()
    {
        QFETCH(QString, host);
        QFETCH(Rule, rule);
        // The geo double answers GH after 200 ms, and setDefaults points detection at it; this
        // happens before makeHost so the host's detection uses it.
        if (rule == Rule::DetectionYields) {
            // A geo service of our own that answers after the user has chosen.
            geo = std::make_unique<ServiceDouble>();
            geo->on("GET", "/", ServiceDouble::Reply::json(QJsonObject{{"success", true}, {"country_code", "GH"}}).after(200));
            DetectCountryOptions o;
            o.roots = {QUrl(geo->root().toString() + QStringLiteral("/"))};
            DetectCountryOptions::setDefaults(o);
        }
        auto h = makeHost(host);
        RecipientPickerState &p = h->picker();
        RecipientList &list = h->list();
        // The spy counts every rowsChanged, including ones where the rows did not change.
        QSignalSpy notified(&list, &RecipientList::rowsChanged);

        switch (rule) {
        case Rule::TypedNumbers: {
            // Non-digits are dropped, a leading + kept, and the digits capped: 17 typed digits
            // become the 15 after the + in "+120255501234567".
            p.setPhone(QStringLiteral("+1 (202) 555-0123 4567 89"));
            QCOMPARE(p.phone(), QStringLiteral("+120255501234567"));
            p.setPhone(QStringLiteral("00202555012399"));
            QCOMPARE(p.phone(), QStringLiteral("02025550123"));
            QVERIFY(p.ready());
            // The E.164 form drops the leading 0 of "02025550123" and puts "+1" in front, giving
            // "+12025550123".
            QCOMPARE(TestAccess::composeE164(p), QStringLiteral("+12025550123"));
            p.addCurrent();
            // One recipient with an empty name; the field is emptied and is no longer ready.
            QCOMPARE(list.items(), (QList<Recipient>{{"", "+12025550123"}}));
            QCOMPARE(p.phone(), QString());
            QVERIFY(!p.ready());
            // The upload is sent in the background, so the test spins until it has been made.
            QVERIFY(spinUntil([&] { return uploads() == 1; }));
            QCOMPARE(t->service.requestsTo("POST", "/contacts/import").first().body,
                     j("{'contacts':[{'name':'','phone':'+12025550123'}],'source':'device'}"));
            // The same number again clears the field, adds and uploads nothing, and still notifies.
            p.setPhone(QStringLiteral("2025550123"));
            // The same number, typed without a country code, matches the listed one: nothing is
            // added or uploaded, but the field is cleared and rowsChanged still fires, making 2.
            p.addCurrent();
            QCOMPARE(list.count(), 1);
            QCOMPARE(p.phone(), QString());
            QCOMPARE(notified.size(), 2);
            QTest::qWait(100);
            QCOMPARE(uploads(), 1);
            // A recipient with no name shows "#" as its initial.
            QCOMPARE(list.rows().first().toMap().value("initial").toString(), QStringLiteral("#"));
            // Removing the only row empties the list and notifies a third time.
            p.remove(0);
            QCOMPARE(list.count(), 0);
            QCOMPARE(notified.size(), 3);
            break;
        }
        case Rule::NotReadyStays:
            // "000" shortens to "0", which is not ready; addCurrent then leaves the text and the
            // list as they were and sends no notification.
            p.setPhone(QStringLiteral("000"));
            QCOMPARE(p.phone(), QStringLiteral("0"));
            QVERIFY(!p.ready());
            p.addCurrent();
            QCOMPARE(p.phone(), QStringLiteral("0"));
            QCOMPARE(list.count(), 0);
            QCOMPARE(notified.size(), 0);
            break;
        case Rule::CountryChangeKeepsText:
            // The number is typed under CN, then the country changes to GH while the text stays as
            // typed.
            p.pickCountry(*countryByCode(QStringLiteral("CN")));
            p.setPhone(QStringLiteral("13812345678"));
            p.pickCountry(*countryByCode(QStringLiteral("GH")));
            // Readiness and the E.164 form follow the new country; the text waits for the next edit.
            QCOMPARE(p.phone(), QStringLiteral("13812345678"));
            QVERIFY(p.ready());
            // With GH's dial code, 233, the same eleven digits compose to "+23313812345678".
            QCOMPARE(TestAccess::composeE164(p), QStringLiteral("+23313812345678"));
            // Setting the text again applies GH's limit, cutting the 11 digits to the 9 of
            // "138123456".
            p.setPhone(p.phone());
            QCOMPARE(p.phone(), QStringLiteral("138123456"));
            break;
        case Rule::DetectionYields:
            // The user picks CN before the geo reply arrives 200 ms later; the detected GH is
            // still sent to /me/country, but the picker keeps dial code 86 and stays marked as
            // picked by the user.
            p.pickCountry(*countryByCode(QStringLiteral("CN")));
            QVERIFY(spinUntil([&] { return t->service.requestsTo("POST", "/me/country").size() == 1; }));
            QCOMPARE(t->service.requestsTo("POST", "/me/country").first().body, j("{'country':'GH'}"));
            QCOMPARE(p.countryDial(), QStringLiteral("86"));
            QVERIFY(p.userPicked());
            break;
        case Rule::PickedLists:
            // nullopt stands for a dismissed sheet and causes no notification.
            TestAccess::addPicked(p, std::nullopt); // a dismissed sheet
            QCOMPARE(notified.size(), 0);
            // The second "+1" is skipped, keeping the first name, and the entry with no phone is
            // dropped, leaving two rows and one notification.
            TestAccess::addPicked(p, QList<Recipient>{{"Ama", "+1"}, {"Ama again", "+1"}, {"Bo", "+2"}, {"Nobody", ""}});
            QCOMPARE(list.items(), (QList<Recipient>{{"Ama", "+1"}, {"Bo", "+2"}}));
            QCOMPARE(notified.size(), 1);
            // An empty pick still notifies, making 2; no picked contact is uploaded.
            TestAccess::addPicked(p, QList<Recipient>{});
            QCOMPARE(notified.size(), 2);
            QCOMPARE(uploads(), 0);
            // A named recipient's initial is the first letter of the name.
            QCOMPARE(list.rows().first().toMap().value("initial").toString(), QStringLiteral("A"));
            break;
        case Rule::GroupWithoutName:
            // A group with only an id is shown as "Group" with "0 contacts"; its members are
            // fetched by group_id 4, and the snack uses the fallback name.
            t->service.on("GET", "/contact-groups", answer(200, j("{'data':[{'id':4}]}")));
            t->service.on("GET", "/contacts", answer(200, j("{'data':[{'name':'A','phone':'+1'}]}")));
            answerGroupSheetWithFirstRow();
            syncAwait(p.pickGroupAsync());
            QCOMPARE(groupRowsShown.size(), 1);
            QCOMPARE(groupRowsShown.first().toMap().value("name").toString(), QStringLiteral("Group"));
            QCOMPARE(groupRowsShown.first().toMap().value("count").toString(), QStringLiteral("0 contacts"));
            QCOMPARE(t->service.requestsTo("GET", "/contacts").first().query.queryItemValue("group_id"), QStringLiteral("4"));
            QCOMPARE(list.count(), 1);
            QCOMPARE(snacks(), QStringList{"Added 1 contact(s) from “Group”."});
            break;
        case Rule::GroupOfNobody:
            // The members are fetched even though the group says it holds 0; nothing is added,
            // rowsChanged fires once and no snack is shown.
            t->service.on("GET", "/contact-groups", answer(200, j("{'data':[{'id':3,'name':'Clinic','contacts_count':0}]}")));
            t->service.on("GET", "/contacts", answer(200, j("{'data':[]}")));
            answerGroupSheetWithFirstRow();
            syncAwait(p.pickGroupAsync());
            QCOMPARE(t->service.requestsTo("GET", "/contacts").size(), 1);
            QCOMPARE(list.count(), 0);
            QCOMPARE(notified.size(), 1);
            QCOMPARE(snacks(), QStringList());
            break;
        case Rule::NoGroups:
            // With no groups a snack says so, no sheet is shown and no rows change.
            t->service.on("GET", "/contact-groups", answer(200, j("{'data':[]}")));
            answerGroupSheetWithFirstRow();
            syncAwait(p.pickGroupAsync());
            QCOMPARE(snacks(), QStringList{"You haven’t created any contact groups yet."});
            QVERIFY(sheetAnswers(t->scope->sheets()).shown.isEmpty());
            QCOMPARE(notified.size(), 0);
            break;
        case Rule::GroupAlreadyListed:
            // Both members are put into the list directly, without a notification; picking the
            // group adds no row but still notifies once and reports the group's size of 2.
            t->service.on("GET", "/contact-groups", answer(200, j("{'data':[{'id':7,'name':'VIP','contacts_count':2}]}")));
            t->service.on("GET", "/contacts", answer(200, j("{'data':[{'name':'Ada','phone':'+1'},{'name':'Bo','phone':'+2'}]}")));
            answerGroupSheetWithFirstRow();
            list.items() << Recipient{"Ada", "+1"} << Recipient{"Bo", "+2"};
            syncAwait(p.pickGroupAsync());
            QCOMPARE(groupRowsShown.first().toMap().value("count").toString(), QStringLiteral("2 contacts"));
            QCOMPARE(list.count(), 2);
            QCOMPARE(notified.size(), 1);
            QCOMPARE(snacks(), QStringList{"Added 2 contact(s) from “VIP”."});
            break;
        case Rule::GroupFetchFails:
            // A failed group fetch shows no sheet and no snack and leaves the list untouched.
            t->service.on("GET", "/contact-groups", answer(500, j("{'message':'down'}")));
            answerGroupSheetWithFirstRow();
            syncAwait(p.pickGroupAsync());
            QCOMPARE(snacks(), QStringList());
            QVERIFY(sheetAnswers(t->scope->sheets()).shown.isEmpty());
            QCOMPARE(notified.size(), 0);
            break;
        case Rule::EmptyDraftKeepsText:
            // Both hosts post to the same draft endpoint; an empty draft leaves the text as it was
            // and shows no snack.
            t->service.on("POST", "/ai/draft-sms", answer(200, j("{'data':{'text':''}}")));
            QCOMPARE(h->draft(*t, QStringLiteral("Kept words")), QStringLiteral("Kept words"));
            QCOMPARE(t->service.requestsTo("POST", "/ai/draft-sms").size(), 1);
            QCOMPARE(snacks(), QStringList());
            break;
        }
    }
};

// No windows are created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(RecipientRulesTest)
#include "test_recipient_rules.moc"
