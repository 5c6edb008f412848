// The contact selection sheet: loading from the service and the address book, ticks in the
// order made, the footer label, uploads of device picks and the error texts.
#include "core/sheets.h"
#include "support/json_text.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"
#include "widgets/contact_picker/address_book.h"
#include "widgets/contact_picker/contact_picker.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// An address book with fixed contacts, a permission answer and an optional failing read.
class FakeAddressBook : public AddressBook
{
public:
    // contacts is what readAll returns, grant is the permission answer, failRead makes readAll
    // throw, and permissionAsks counts permission requests.
    QList<DeviceContact> contacts;
    bool grant = true;
    bool failRead = false;
    int permissionAsks = 0;
    // Counts every call, so a test can tell whether the picker went as far as asking for
    // permission.
    QCoro::Task<bool> requestReadPermission() override
    {
        ++permissionAsks;
        co_return grant;
    }
    // Throws from the coroutine body instead of returning an empty list, so the picker sees a
    // failed read, not an empty address book.
    QCoro::Task<QList<DeviceContact>> readAll() override
    {
        if (failRead)
            throw AddressBookError("broken");
        co_return contacts;
    }
};

// Installs the fake as the current address book for the lifetime of this object and clears it
// again on destruction. Tests declare it after TestScope, so it is torn down before the scope.
struct BookInPlace
{
    FakeAddressBook book;
    BookInPlace() { AddressBook::setCurrent(&book); }
    ~BookInPlace() { AddressBook::setCurrent(nullptr); }
};

// Every sheet opened through the scope answers with this value, whatever the sheet or its
// properties. The picker's only sheet here is the contacts explainer, where true means go on and
// false or an empty value means stop.
void answerExplainer(TestScope &t, QVariant answer)
{
    sheetAnswers(t.scope->sheets()).answer = [answer](Sheets::Sheet, const QVariantMap &) { return answer; };
}

// Converts the first argument of the first finished emission; an answer that cannot be converted
// gives an empty list. Callers check done.size() first, because first() needs an emission.
QList<Recipient> picksOf(const QSignalSpy &spy)
{
    return recipientsFromAnswer(spy.first().first()).value_or(QList<Recipient>{});
}

// Returns the position within the currently filtered rows, not the full list, or -1 when no row
// has that phone.
int indexOfPhone(const ContactPickerSheetState &s, const QString &phone)
{
    const auto rows = s.filtered();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].phone == phone)
            return i;
    return -1;
}
} // namespace

class ContactPickerTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows come back as sent: a repeated phone stays a separate row, a nameless row keeps an
    // empty name, and the numeric phone 4455 becomes the string "4455". The search ignores
    // surrounding spaces and case, and it also matches digits of the phone.
    void savedPicksComeBackInTickOrderAndUploadNothing()
    {
        TestScope t;
        t.signIn();
        t.service.on("GET", "/contacts", answer(200, j("{'data':[{'name':'Ama','phone':'+233241111111'},"
                                                       "{'name':'Bo','phone':'+233242222222'},"
                                                       "{'phone':'+233243333333'},"
                                                       "{'name':'Ama twin','phone':'+233241111111'},"
                                                       "{'name':'Kofi','phone':4455}]}")));
        ContactPickerSheetState s;
        s.setSource(QStringLiteral("saved"));
        QCOMPARE(s.buttonLabel(), QStringLiteral("Select contacts"));
        syncAwait(s.load());
        QCOMPARE(s.filtered().size(), 5);
        QCOMPARE(s.filtered()[2].name, QString());
        // A nameless row's title falls back to its phone.
        QCOMPARE(s.rows()->data(s.rows()->index(2), ContactPickerRows::TitleRole).toString(), QStringLiteral("+233243333333"));
        QCOMPARE(s.filtered()[4].phone, QStringLiteral("4455"));

        s.toggle(1); // Bo
        QCOMPARE(s.buttonLabel(), QStringLiteral("Add 1 recipient"));
        s.setSearch(QStringLiteral("  AMA TW "));
        QCOMPARE(s.filtered().size(), 1);
        s.toggle(0); // Ama twin: ticks both rows that share the phone
        s.setSearch(QStringLiteral("2433"));
        QCOMPARE(s.filtered().size(), 1);
        s.toggle(0); // the nameless one
        s.setSearch({});
        QVERIFY(s.rows()->data(s.rows()->index(0), ContactPickerRows::TickedRole).toBool()); // Ama shares the phone
        // Four rows are ticked, but the two Ama rows share a phone and count once.
        QCOMPARE(s.buttonLabel(), QStringLiteral("Add 3 recipients"));

        QSignalSpy done(&s, &ContactPickerSheetState::finished);
        syncAwait(s.confirmAsync());
        QCOMPARE(done.size(), 1);
        // Picks follow tick order, and the shared phone keeps the name of the row that was ticked:
        // Ama twin, not Ama.
        const QList<Recipient> expected{{"Bo", "+233242222222"}, {"Ama twin", "+233241111111"}, {"", "+233243333333"}};
        QCOMPARE(picksOf(done), expected);
        QVERIFY(t.service.requestsTo("POST", "/contacts/import").isEmpty());
    }

    // A search redraws the rows in place: the list keeps its row items, and every row shows
    // the entry the filter put there.
    void searchRedrawsRowsInPlace_data()
    {
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("narrower") << QStringList{"a"} << QStringList{"Ama", "Kwame", "Yaa"};
        QTest::newRow("narrower, then wider") << QStringList{"am", "a"} << QStringList{"Ama", "Kwame", "Yaa"};
        // "  02 " is trimmed to "02", which matches phones 022 and 4020 but no name.
        QTest::newRow("by phone") << QStringList{"a", "  02 "} << QStringList{"Kofi", "Yaa"};
        QTest::newRow("nothing, then everything") << QStringList{"zz", ""}
                                                  << QStringList{"Ama", "Kofi", "Kwame", "Yaa"};
    }
    void searchRedrawsRowsInPlace()
    {
        QFETCH(QStringList, searches);
        QFETCH(QStringList, titles);
        TestScope t;
        t.signIn();
        t.service.on("GET", "/contacts", answer(200, j("{'data':[{'name':'Ama','phone':'011'},{'name':'Kofi','phone':'022'},"
                                                       "{'name':'Kwame','phone':'033'},{'name':'Yaa','phone':'4020'}]}")));
        ContactPickerSheetState s;
        syncAwait(s.load());
        QSignalSpy resets(s.rows(), &QAbstractItemModel::modelReset);
        for (const QString &q : searches)
            s.setSearch(q);
        // No reset means the rows changed through finer model signals, so the list keeps its
        // delegates.
        QCOMPARE(resets.size(), 0);
        QStringList shown;
        for (int i = 0; i < s.rows()->rowCount(); ++i)
            shown << s.rows()->data(s.rows()->index(i), ContactPickerRows::TitleRole).toString();
        QCOMPARE(shown, titles);
    }

    // Order: tick A, tick B, untick A, tick A again; A is now the latest tick, so it ends up after
    // B.
    void untickAndTickAgainMovesToTheEnd()
    {
        TestScope t;
        t.signIn();
        t.service.on("GET", "/contacts", answer(200, j("{'data':[{'name':'A','phone':'1'},{'name':'B','phone':'2'}]}")));
        ContactPickerSheetState s;
        syncAwait(s.load());
        s.toggle(0);
        s.toggle(1);
        s.toggle(0);
        s.toggle(0);
        QCOMPARE(s.picks(), (QList<Recipient>{{"B", "2"}, {"A", "1"}}));
    }

    // A server error, data that is not a list, and a missing data key all end in the same error
    // text.
    void savedLoadFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << j("{'message':'down'}") << 500;
        QTest::newRow("no list under data") << j("{'data':{'id':1}}") << 200;
        QTest::newRow("no data") << j("{}") << 200;
    }
    void savedLoadFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        TestScope t;
        t.signIn();
        t.service.on("GET", "/contacts", answer(status, body));
        ContactPickerSheetState s;
        syncAwait(s.load());
        QVERIFY(!s.loading());
        QVERIFY(s.filtered().isEmpty());
        QCOMPARE(s.emptyText(), QStringLiteral("Could not load contacts."));
        s.setSearch(QStringLiteral("x"));
        // A search does not replace the load error with a no-match text.
        QCOMPARE(s.emptyText(), QStringLiteral("Could not load contacts."));
    }

    // Declining or dismissing the explainer stops before any permission request. Refusing
    // permission asks once and shows the permission text. A failing read gives the load error, and
    // contacts without numbers give "No contacts found".
    void deviceErrorTexts_data()
    {
        QTest::addColumn<QVariant>("explainer");
        QTest::addColumn<bool>("grant");
        QTest::addColumn<bool>("failRead");
        QTest::addColumn<int>("asks");
        QTest::addColumn<QString>("text");
        QTest::newRow("not now") << QVariant(false) << true << false << 0
                                 << "Contacts access is needed to import from your phone.";
        QTest::newRow("dismissed") << QVariant() << true << false << 0
                                   << "Contacts access is needed to import from your phone.";
        QTest::newRow("refused") << QVariant(true) << false << false << 1
                                 << "Permission denied. Allow contacts access to import.";
        QTest::newRow("book fails") << QVariant(true) << true << true << 1 << "Could not load contacts.";
        QTest::newRow("nobody has a phone") << QVariant(true) << true << false << 1 << "No contacts found.";
    }
    void deviceErrorTexts()
    {
        QFETCH(QVariant, explainer);
        QFETCH(bool, grant);
        QFETCH(bool, failRead);
        QFETCH(int, asks);
        QFETCH(QString, text);
        TestScope t;
        BookInPlace b;
        b.book.grant = grant;
        b.book.failRead = failRead;
        // The only contact has no number, so even a successful read leaves nothing to list.
        b.book.contacts = {{"No Number", {}}};
        answerExplainer(t, explainer);
        ContactPickerSheetState s;
        s.setSource(QStringLiteral("device"));
        syncAwait(s.load());
        // The explainer is shown exactly once, in every case.
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown, QList{Sheets::Sheet::ContactsExplainer});
        QCOMPARE(b.book.permissionAsks, asks);
        QVERIFY(s.filtered().isEmpty());
        QCOMPARE(s.emptyText(), text);
        QCOMPARE(s.buttonLabel(), QStringLiteral("Select contacts"));
    }

    // Without a fake book installed, the device source ends with the load error text.
    void desktopBookFailsToLoad()
    {
        TestScope t;
        answerExplainer(t, true);
        ContactPickerSheetState s;
        s.setSource(QStringLiteral("device"));
        syncAwait(s.load());
        QCOMPARE(s.emptyText(), QStringLiteral("Could not load contacts."));
    }

    // Each contact keeps only its first number, with spaces and tabs removed but punctuation kept:
    // "+1 (202) 555 0101" becomes "+1(202)5550101". Nobody, with no numbers, is dropped, and the
    // rows come sorted with the nameless one first.
    void deviceContactsFirstNumberSortedAndUploaded()
    {
        TestScope t;
        t.signIn();
        BookInPlace b;
        b.book.contacts = {{"zed", {"+1 (202) 555 0101", "+1 999"}},
                           {"", {"024 111 2222"}},
                           {"Amy", {"+233-24\t3334444"}},
                           {"Nobody", {}}};
        answerExplainer(t, true);
        t.service.on("POST", "/contacts/import", answer(200, j("{'created':2}")));
        ContactPickerSheetState s;
        s.setSource(QStringLiteral("device"));
        syncAwait(s.load());
        QCOMPARE(s.filtered(), (QList<Recipient>{{"", "0241112222"}, {"Amy", "+233-243334444"}, {"zed", "+1(202)5550101"}}));

        // Ticks zed, then Amy; the upload lists them in that order, tagged with source "device",
        // and the picks match.
        s.toggle(2);
        s.toggle(1);
        QSignalSpy done(&s, &ContactPickerSheetState::finished);
        syncAwait(s.confirmAsync());
        QCOMPARE(done.size(), 1);
        const auto posts = t.service.requestsTo("POST", "/contacts/import");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body, j("{'contacts':[{'name':'zed','phone':'+1(202)5550101'},"
                                       "{'name':'Amy','phone':'+233-243334444'}],'source':'device'}"));
        QCOMPARE(picksOf(done), (QList<Recipient>{{"zed", "+1(202)5550101"}, {"Amy", "+233-243334444"}}));
    }

    // The upload answers 500, yet finished still carries the pick and busy is cleared.
    void failedUploadStillReturnsThePicks()
    {
        TestScope t;
        t.signIn();
        BookInPlace b;
        b.book.contacts = {{"Amy", {"+233243334444"}}};
        answerExplainer(t, true);
        t.service.on("POST", "/contacts/import", answer(500, j("{}")));
        ContactPickerSheetState s;
        s.setSource(QStringLiteral("device"));
        syncAwait(s.load());
        s.toggle(indexOfPhone(s, QStringLiteral("+233243334444")));
        QSignalSpy done(&s, &ContactPickerSheetState::finished);
        syncAwait(s.confirmAsync());
        QCOMPARE(done.size(), 1);
        QVERIFY(!s.busy());
        QCOMPARE(picksOf(done).size(), 1);
    }

    // The picker passes its source as a sheet property. A list of name and phone maps becomes
    // recipients, and an empty answer (the device case here) becomes no value.
    void showContactPickerMapsTheAnswer()
    {
        TestScope t;
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &props) {
            if (props.value("source") != "saved")
                return QVariant();
            return QVariant(QVariantList{QVariantMap{{"name", "A"}, {"phone", "1"}}});
        };
        const auto saved = syncAwait(showContactPicker(QStringLiteral("saved")));
        QVERIFY(saved.has_value());
        QCOMPARE(*saved, (QList<Recipient>{{"A", "1"}}));
        QVERIFY(!syncAwait(showContactPicker(QStringLiteral("device"))).has_value());
    }
};

QTEST_MAIN(ContactPickerTest)
#include "test_contact_picker.moc"
