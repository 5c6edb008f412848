// The recipient picker: the phone rules as one table, adding typed and picked numbers, the
// group flow, the country detection and the chip initials.
#include "support/test_access.h"
#include "core/countries/detect_country.h"
#include "core/countries/phone_rules.h"
#include "core/feedback.h"
#include "core/sheets.h"
#include "support/json_text.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"
#include "widgets/contact_picker/contact_picker.h"
#include "widgets/recipient_picker/recipient_picker.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Bundles a recipient list with a picker state wired to it and a spy on its changed signal.
// Members are built in declaration order, so the list exists before the constructor body hands its
// address to the state, and it is destroyed after the state.
struct Picker
{
    RecipientList list;
    RecipientPickerState state;
    // Counts changed emissions from construction on. The tests that check for zero right after
    // setup show that wiring the list in the constructor emits nothing.
    QSignalSpy changed{&state, &RecipientPickerState::changed};
    Picker() { state.setRecipients(&list); }
};
} // namespace

class RecipientPickerTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the country, the raw text typed, the text the field then holds, whether the
    // number can be added, and its E.164 form. As the rows show, marks and letters are dropped, a
    // plus number is cut to 15 digits, and a national number is cut to the country's length (10
    // for US, 9 for GH). Leading zeros collapse to one trunk zero, which the field keeps and E.164
    // drops: "0002025550123" shows "02025550123" and composes "+12025550123".
    void phoneRules_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("e164");
        QTest::newRow("plus and 16 digits") << "US" << "+1234567890123456" << "+123456789012345" << true << "+123456789012345";
        QTest::newRow("plus with marks") << "US" << "+44 (20) 7946-0958" << "+442079460958" << true << "+442079460958";
        QTest::newRow("plus with 7 digits") << "US" << "+1234567" << "+1234567" << false << "+1234567";
        QTest::newRow("US 10 digits") << "US" << "2025550123" << "2025550123" << true << "+12025550123";
        QTest::newRow("US 11 digits cut") << "US" << "20255501234" << "2025550123" << true << "+12025550123";
        QTest::newRow("US 9 digits") << "US" << "202555012" << "202555012" << false << "+1202555012";
        QTest::newRow("trunk zero kept") << "US" << "02025550123" << "02025550123" << true << "+12025550123";
        QTest::newRow("zeros collapse") << "US" << "0002025550123" << "02025550123" << true << "+12025550123";
        QTest::newRow("only zeros") << "US" << "0000" << "0" << false << "+1";
        QTest::newRow("00 is national") << "GH" << "00233241234567" << "0233241234" << true << "+233233241234";
        QTest::newRow("Ghana with trunk zero") << "GH" << "0241234567" << "0241234567" << true << "+233241234567";
        QTest::newRow("Ghana letters and spaces") << "GH" << "24 12x34 567" << "241234567" << true << "+233241234567";
        QTest::newRow("China 11") << "CN" << "13812345678" << "13812345678" << true << "+8613812345678";
    }
    void phoneRules()
    {
        QFETCH(QString, country);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, ready);
        QFETCH(QString, e164);
        TestScope t;
        Picker p;
        // The code must be in the country table, since the lookup result is dereferenced
        // unchecked.
        p.state.pickCountry(*countryByCode(country));
        p.state.setPhone(typed);
        QCOMPARE(p.state.phone(), shown);
        // TestAccess reaches the state's private readiness and E.164 helpers.
        QCOMPARE(TestAccess::numberReady(p.state), ready);
        QCOMPARE(TestAccess::composeE164(p.state), e164);
        // The same rules hold outside the picker.
        QCOMPARE(phone::formatEdit(typed, countryNsn(country)), shown);
    }

    // Without its plus, the 15-digit text falls under the national rule of the default country and
    // is cut to 10 digits.
    void removingThePlusMakesItNational()
    {
        TestScope t;
        Picker p;
        p.state.setPhone(QStringLiteral("+123456789012345"));
        p.state.setPhone(QStringLiteral("123456789012345"));
        QCOMPARE(p.state.phone(), QStringLiteral("1234567890"));
    }

    // Picking a country does not reformat the field. E.164 is composed from the new dial code and
    // the untouched digits until the next setPhone applies GH's 9-digit cut.
    void countryChangeKeepsTheTypedNumberUntilTheNextEdit()
    {
        TestScope t;
        Picker p;
        p.state.pickCountry(*countryByCode(QStringLiteral("CN")));
        p.state.setPhone(QStringLiteral("13812345678"));
        p.state.pickCountry(*countryByCode(QStringLiteral("GH")));
        QCOMPARE(p.state.phone(), QStringLiteral("13812345678"));
        QCOMPARE(TestAccess::composeE164(p.state), QStringLiteral("+23313812345678"));
        p.state.setPhone(p.state.phone()); // the next edit
        QCOMPARE(p.state.phone(), QStringLiteral("138123456"));
    }

    // A number that is not ready is ignored without clearing the field or emitting. A ready one is
    // added once with an empty name, clears the field and is uploaded as a device contact. A
    // failed upload still keeps it in the list.
    void typedNumberIsAddedOnceAndUploaded()
    {
        TestScope t;
        t.signIn();
        t.service.on("POST", "/contacts/import", answer(500, j("{}"))); // a failed upload keeps the entry
        Picker p;
        p.state.setPhone(QStringLiteral("202555012"));
        p.state.addCurrent(); // not ready
        QCOMPARE(p.state.phone(), QStringLiteral("202555012"));
        QCOMPARE(p.changed.size(), 0);

        p.state.setPhone(QStringLiteral("2025550123"));
        p.state.addCurrent();
        QCOMPARE(p.list.items(), (QList<Recipient>{{"", "+12025550123"}}));
        QCOMPARE(p.state.phone(), QString());
        QCOMPARE(p.changed.size(), 1);
        // The upload is asynchronous, so the event loop is spun until the request arrives.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/contacts/import").size() == 1; }));
        QCOMPARE(t.service.requestsTo("POST", "/contacts/import").first().body,
                 j("{'contacts':[{'name':'','phone':'+12025550123'}],'source':'device'}"));

        // With its trunk zero, this text composes the same E.164 as the entry already added. It is
        // not added again, yet the field still clears and changed still fires.
        p.state.setPhone(QStringLiteral("02025550123"));
        p.state.addCurrent();
        QCOMPARE(p.list.count(), 1);
        QCOMPARE(p.state.phone(), QString());
        QCOMPARE(p.changed.size(), 2);
        // Gives a second upload time to appear before asserting there was only one.
        QTest::qWait(100);
        QCOMPARE(t.service.requestsTo("POST", "/contacts/import").size(), 1);
        // An empty name yields "#" as the initial, and the row's title falls back to the phone.
        QCOMPARE(p.list.rows().first().toMap().value("initial").toString(), QStringLiteral("#"));
        QCOMPARE(p.list.rows().first().toMap().value("title").toString(), QStringLiteral("+12025550123"));
    }

    // A nullopt pick changes nothing, while an empty list still emits changed. Picks are matched
    // by phone against the list and each other, so the first holder of a phone wins, the existing
    // "Ama" is not renamed, and empty phones are dropped. Picked contacts are not uploaded.
    void pickedListsSkipDuplicatesAndEmptyPhones()
    {
        TestScope t;
        t.signIn();
        Picker p;
        p.list.items() << Recipient{"Ama", "+1"};
        TestAccess::addPicked(p.state, std::nullopt);
        QCOMPARE(p.changed.size(), 0);
        TestAccess::addPicked(p.state, QList<Recipient>{{"Ama again", "+1"}, {"Bo", "+2"}, {"Bo twin", "+2"}, {"Nobody", ""}});
        QCOMPARE(p.list.items(), (QList<Recipient>{{"Ama", "+1"}, {"Bo", "+2"}}));
        QCOMPARE(p.changed.size(), 1);
        TestAccess::addPicked(p.state, QList<Recipient>{});
        QCOMPARE(p.changed.size(), 2);
        QVERIFY(t.service.requestsTo("POST", "/contacts/import").isEmpty());
        p.state.remove(0);
        QCOMPARE(p.list.items(), (QList<Recipient>{{"Bo", "+2"}}));
        QCOMPARE(p.changed.size(), 3);
    }

    // Each sheet call passes its source in the props, and both return the same contact. It is
    // added only once, but changed fires on both calls.
    void sheetsFeedThePicker()
    {
        TestScope t;
        t.signIn();
        QStringList sources;
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &props) {
            sources << props.value("source").toString();
            return QVariant(QVariantList{QVariantMap{{"name", "Kofi"}, {"phone", "+233241"}}});
        };
        Picker p;
        syncAwait(p.state.addFromSheet(QStringLiteral("device")));
        syncAwait(p.state.addFromSheet(QStringLiteral("saved")));
        QCOMPARE(sources, (QStringList{"device", "saved"}));
        QCOMPARE(p.list.count(), 1);
        QCOMPARE(p.changed.size(), 2);
    }

    // The group sheet gets one row per group. A missing name reads "Group" and a missing count
    // reads "0 contacts". The answer 0 picks the first row, so contacts are fetched with group_id
    // 3. "A" is already listed, so only "B" is new, while the snack reports the two fetched
    // contacts.
    void groupSnackAndAdds()
    {
        TestScope t;
        t.signIn();
        t.service.on("GET", "/contact-groups", answer(200, j("{'data':[{'id':3,'name':'Clinic','contacts_count':2},{'id':4}]}")));
        t.service.on("GET", "/contacts", answer(200, j("{'data':[{'name':'A','phone':'+1'},{'name':'B','phone':'+2'}]}")));
        QVariantList rows;
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet url, const QVariantMap &props) {
            if (url == Sheets::Sheet::GroupPicker)
                rows = props.value("groups").toList();
            return QVariant(0);
        };
        Picker p;
        p.list.items() << Recipient{"A", "+1"};
        syncAwait(p.state.pickGroupAsync());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].toMap().value("count").toString(), QStringLiteral("2 contacts"));
        QCOMPARE(rows[1].toMap().value("name").toString(), QStringLiteral("Group"));
        QCOMPARE(rows[1].toMap().value("count").toString(), QStringLiteral("0 contacts"));
        QCOMPARE(t.service.requestsTo("GET", "/contacts").first().query.queryItemValue("group_id"), QStringLiteral("3"));
        QCOMPARE(p.list.count(), 2);
        QCOMPARE(t.snacks(), QStringList{"Added 2 contact(s) from “Clinic”."});
    }

    // The once reply serves the first call with no groups and gives a snack. The second call
    // fails, adds no snack, and neither call opens a sheet or changes the list.
    void groupsEmptyOrFailing()
    {
        TestScope t;
        t.signIn();
        t.service.once("GET", "/contact-groups", answer(200, j("{'data':[]}")));
        t.service.on("GET", "/contact-groups", answer(500, j("{}")));
        Picker p;
        syncAwait(p.state.pickGroupAsync());
        QCOMPARE(t.snacks(), QStringList{"You haven’t created any contact groups yet."});
        syncAwait(p.state.pickGroupAsync());
        QCOMPARE(t.snacks().size(), 1);
        QCOMPARE(p.changed.size(), 0);
        QCOMPARE(t.scope->sheets()->openCount(), 0);
    }

    void detectionYieldsToTheUsersChoiceButStillReports()
    {
        TestScope t;
        t.signIn();
        ServiceDouble geo;
        // The delay leaves time to pick a country while detection is still pending.
        geo.on("GET", "/", ServiceDouble::Reply::json(QJsonObject{{"success", true}, {"country_code", "GH"}}).after(200));
        DetectCountryOptions o;
        o.roots = {QUrl(geo.root().toString() + QStringLiteral("/"))};
        // Detection in every picker below now asks only the local double.
        DetectCountryOptions::setDefaults(o);
        t.service.on("POST", "/me/country", answer(200, j("{}")));

        Picker first;
        syncAwait(first.state.detect());
        QCOMPARE(first.state.countryDial(), QStringLiteral("233"));

        Picker p;
        // The user's pick lands before the detection answer, so the picked dial code stands. The
        // detected "GH" is still posted, making two posts with the first picker's.
        auto running = p.state.detect();
        p.state.pickCountry(*countryByCode(QStringLiteral("CN")));
        syncAwait(std::move(running));
        QCOMPARE(p.state.countryDial(), QStringLiteral("86"));
        QVERIFY(spinUntil([&] { return t.service.requestsTo("POST", "/me/country").size() == 2; }));
        QCOMPARE(t.service.requestsTo("POST", "/me/country").last().body, j("{'country':'GH'}"));
    }

    // Blank names give "#", and a lowercase first letter is uppercased. A combining accent stays
    // with its base letter, and an emoji keeps its skin-tone modifier, so the initial is a whole
    // grapheme and not a single code unit.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("empty") << "   " << "#";
        QTest::newRow("lower") << "  ama" << "A";
        QTest::newRow("accent") << QString::fromUtf8("e\u0301mile") << QString::fromUtf8("E\u0301");
        QTest::newRow("emoji with skin tone") << QString::fromUtf8("👍🏽 team") << QString::fromUtf8("👍🏽");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(recipientInitial(name), initial);
    }
};

// Q_OBJECT in a .cpp needs this moc include for the signals and slots to link.
QTEST_MAIN(RecipientPickerTest)
#include "test_recipient_picker.moc"
