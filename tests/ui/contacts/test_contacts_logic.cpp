// The address book's rules without a view: the visible list, the groups by tag, the display
// name, the number format, the paste import and the dialog bodies.
#include "ui/contacts/contacts_logic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>

using namespace contacts;

namespace {
// Builds one record; source, tags and favorite are written only when given, so a test can check
// how a missing key is read.
QJsonObject rec(qint64 id, const QString &name, const QString &phone, const QJsonValue &source = QJsonValue::Undefined,
                QStringList tags = {}, bool favorite = false)
{
    QJsonObject o{{"id", id}, {"name", name}, {"phone", phone}};
    if (!source.isUndefined())
        o.insert("source", source);
    if (!tags.isEmpty())
        o.insert("tags", QJsonArray::fromStringList(tags));
    if (favorite)
        o.insert("favorite", true);
    return o;
}

// A small book in the server's order.
Book sample()
{
    // Covers three sources and a missing one, mixed-case tags, two favourites, a name of spaces
    // only and a phone without "+"; the index in this array is what the orders and lists return.
    return Book::fromReply(QJsonArray{
        rec(3, "Zoe Adams", "+15550003", "device", {"Clients"}, true),
        rec(7, "adam smith", "+15550007", "import", {"leads"}),
        rec(1, "   ", "+15550001"),                                   // blank name: shown by its phone
        rec(9, "Bob Brown", "+4420009", "manual", {"VIP", "Clients"}, true),
        rec(5, "Carla Díaz", "5550005", "device"),
    });
}

// Turns a list of indexes into the names shown for them, in that order.
QStringList names(const Book &b, const std::vector<int> &list)
{
    QStringList out;
    for (int i : list)
        out << b.at(i).display();
    return out;
}
} // namespace

class ContactsLogicTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives tab (0 all, 1 phone, 2 imported, 3 groups), favourites only, the typed
    // search, the sort and the expected names.
    void pipeline_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all by name") << 0 << false << "" << "name"
                                     << QStringList{"+15550001" /*blank name: by its phone*/, "adam smith", "Bob Brown", "Carla Díaz", "Zoe Adams"};
        // Recent order is highest id first: 9, 7, 5, 3, 1.
        QTest::newRow("all, recent") << 0 << false << "" << "recent"
                                     << QStringList{"Bob Brown", "adam smith", "Carla Díaz", "Zoe Adams", "+15550001"};
        // Only records with source "device" appear, sorted by name: "Carla Díaz" before "Zoe
        // Adams".
        QTest::newRow("phone tab") << 1 << false << "" << "name" << QStringList{"Carla Díaz", "Zoe Adams"};
        QTest::newRow("imported tab") << 2 << false << "" << "name" << QStringList{"adam smith"};
        QTest::newRow("groups tab keeps all") << 3 << false << "" << "recent"
                                              << QStringList{"Bob Brown", "adam smith", "Carla Díaz", "Zoe Adams", "+15550001"};
        QTest::newRow("favourites") << 0 << true << "" << "name" << QStringList{"Bob Brown", "Zoe Adams"};
        QTest::newRow("favourites on phone tab") << 1 << true << "" << "name" << QStringList{"Zoe Adams"};
        // The query is trimmed and lower-cased, and names are compared lower-cased, so "  ADAM "
        // finds "adam smith" and "Zoe Adams".
        QTest::newRow("query lower finds capitals") << 0 << false << "  ADAM " << "name" << QStringList{"adam smith", "Zoe Adams"};
        QTest::newRow("query against raw phone") << 0 << false << "0009" << "name" << QStringList{"Bob Brown"};
        QTest::newRow("digits in order") << 0 << false << "5550005" << "name" << QStringList{"Carla Díaz"};
        QTest::newRow("phone matched unlowered") << 0 << false << "+4420" << "name" << QStringList{"Bob Brown"};
        // "+1555000" starts three phone numbers; listed by recent they are ids 7, 3, 1.
        QTest::newRow("query matches phones") << 0 << false << "+1555000" << "recent"
                                                        << QStringList{"adam smith", "Zoe Adams", "+15550001"};
        QTest::newRow("no match") << 0 << false << "xyz" << "name" << QStringList{};
    }
    void pipeline()
    {
        QFETCH(int, tab);
        QFETCH(bool, favorites);
        QFETCH(QString, search);
        QFETCH(QString, sort);
        QFETCH(QStringList, expected);
        const Book b = sample();
        // Whatever is typed goes through queryOf before matching.
        const auto list = visible(b, tab, favorites, queryOf(search), sort == "recent" ? Sort::Recent : Sort::Name);
        QCOMPARE(names(b, list), expected);
    }

    void blankNameShowsAndSortsByPhone()
    {
        const Book b = sample();
        // Index 2 is the record with a name of spaces only, shown by its phone.
        QCOMPARE(b.at(2).display(), QStringLiteral("+15550001"));
        // "+" sorts before letters, so the blank-named contact comes first by name.
        QCOMPARE(b.at(visible(b, 0, false, {}, Sort::Name).front()).id, std::optional<qint64>(1));
    }

    // The name is used as stored, untrimmed, unless it is empty or blank; then the phone is used,
    // and a numeric phone becomes its digits.
    void displayName_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << QJsonObject{{"name", "Ada"}, {"phone", "+1"}} << "Ada";
        QTest::newRow("untrimmed") << QJsonObject{{"name", " Ada "}, {"phone", "+1"}} << " Ada ";
        QTest::newRow("spaces only") << QJsonObject{{"name", "  "}, {"phone", "+1555"}} << "+1555";
        QTest::newRow("no name") << QJsonObject{{"phone", "+1555"}} << "+1555";
        QTest::newRow("nothing") << QJsonObject{} << "";
        QTest::newRow("numeric phone") << QJsonObject{{"phone", 5551234}} << "5551234";
    }
    void displayName()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, expected);
        QCOMPARE(fromJson(record).display(), expected);
    }

    void recordDefaults()
    {
        // A text id gives no id, a missing source means "manual", the text "true" is not
        // favourite, and a numeric tag is kept as its text.
        const Contact c = fromJson(QJsonObject{{"id", "12"}, {"favorite", "true"}, {"tags", QJsonArray{"a", 7}}});
        QVERIFY(!c.id.has_value()); // a text id is no integer id
        QCOMPARE(c.source, QStringLiteral("manual"));
        QVERIFY(!c.favorite); // only the value true counts
        QCOMPARE(c.tags, (QStringList{"a", "7"}));
        // Any source without its own label, such as "csv", is labelled "Manual".
        QCOMPARE(sourceLabel("device"), QStringLiteral("Phone"));
        QCOMPARE(sourceLabel("import"), QStringLiteral("Imported"));
        QCOMPARE(sourceLabel("manual"), QStringLiteral("Manual"));
        QCOMPARE(sourceLabel("csv"), QStringLiteral("Manual"));
    }

    // What the consent dot, the source badge and a group's tag say, as the theme colours them.
    void marks_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        // Consent compares exact lower-case text; anything else, absent or not text, gives
        // Caution.
        QTest::newRow("opted in") << "consent" << QJsonValue("opted_in") << int(tone::Positive);
        QTest::newRow("opted out") << "consent" << QJsonValue("opted_out") << int(tone::Negative);
        QTest::newRow("consent in capitals is unknown") << "consent" << QJsonValue("OPTED_IN") << int(tone::Caution);
        QTest::newRow("consent absent") << "consent" << QJsonValue(QJsonValue::Undefined) << int(tone::Caution);
        QTest::newRow("consent not text") << "consent" << QJsonValue(true) << int(tone::Caution);
        QTest::newRow("from the phone") << "source" << QJsonValue("device") << int(tone::Indigo);
        QTest::newRow("imported") << "source" << QJsonValue("import") << int(tone::Positive);
        QTest::newRow("manual") << "source" << QJsonValue("manual") << int(tone::Violet);
        QTest::newRow("source absent") << "source" << QJsonValue(QJsonValue::Undefined) << int(tone::Violet);
        QTest::newRow("other source") << "source" << QJsonValue("csv") << int(tone::Violet);
        // Tags compare regardless of case but not regardless of padding: " vip" with a leading
        // space falls to the default tone, Violet.
        QTest::newRow("clients") << "tag" << QJsonValue("clients") << int(tone::Indigo);
        QTest::newRow("leads, any case") << "tag" << QJsonValue("Leads") << int(tone::Positive);
        QTest::newRow("partners") << "tag" << QJsonValue("Partners") << int(tone::Cyan);
        QTest::newRow("vip") << "tag" << QJsonValue("vip") << int(tone::Caution);
        QTest::newRow("VIP as vip") << "tag" << QJsonValue("VIP") << int(tone::Caution);
        QTest::newRow("favorite") << "tag" << QJsonValue("favorite") << int(tone::Caution);
        QTest::newRow("ungrouped") << "tag" << QJsonValue("Ungrouped") << int(tone::Neutral);
        QTest::newRow("other tag") << "tag" << QJsonValue("friends") << int(tone::Violet);
        QTest::newRow("a tag padded is another tag") << "tag" << QJsonValue(" vip") << int(tone::Violet);
    }
    // The mark's key is set only when a value is given, so "absent" rows leave it out of the
    // record.
    void marks()
    {
        QFETCH(QString, mark);
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        QJsonObject record{{"name", "Ann"}};
        if (!value.isUndefined())
            record.insert(mark, value);
        const Contact c = fromJson(record);
        const int got = mark == "consent" ? consentTone(c.consent)
            : mark == "source"            ? sourceTone(c.source)
                                          : tagTone(value.toString());
        QCOMPARE(got, expected);
    }

    void lazyFieldsReadFromTheRecord()
    {
        // Number fields read back as their text, and a null field reads back as an empty string.
        const Contact c = fromJson(QJsonObject{{"name", "Ann"}, {"email", "a@x.io"}, {"company", 42}, {"notes", QJsonValue::Null}});
        QCOMPARE(c.email(), QStringLiteral("a@x.io"));
        QCOMPARE(c.company(), QStringLiteral("42"));
        QCOMPARE(c.notes(), QString());
    }

    // A contact's five texts share one block: each reads back whole and apart, empty ones
    // anywhere, text past ASCII, escapes and very long ones included, and the search and the
    // name order read the same texts.
    void textsReadBackApart_data()
    {
        // Raw JSON bytes, so escapes, numbers and nulls are parsed as they come from the service.
        QTest::addColumn<QByteArray>("record"); // as the service writes it
        QTest::addColumn<QStringList>("texts"); // name, phone, email, company, notes
        // Both long texts pass 65,535 characters; the name also ends past ASCII.
        const QString longName = QString(70000, QLatin1Char('n')) + QStringLiteral("é");
        const QString longNotes = QString(100000, QLatin1Char('z'));
        QTest::newRow("all five") << QByteArray("{\"name\":\"Ada\",\"phone\":\"+1\",\"email\":\"a@x.io\",\"company\":\"Acme\",\"notes\":\"n\"}")
                                  << QStringList{"Ada", "+1", "a@x.io", "Acme", "n"};
        QTest::newRow("none") << QByteArray("{}") << QStringList{"", "", "", "", ""};
        QTest::newRow("notes only") << QByteArray("{\"notes\":\"just notes\"}") << QStringList{"", "", "", "", "just notes"};
        QTest::newRow("name only") << QByteArray("{\"name\":\"Ada\"}") << QStringList{"Ada", "", "", "", ""};
        QTest::newRow("empty between") << QByteArray("{\"name\":\"Ada\",\"phone\":\"\",\"email\":\"\",\"company\":\"Acme\",\"notes\":\"\"}")
                                       << QStringList{"Ada", "", "", "Acme", ""};
        QTest::newRow("phone and company") << QByteArray("{\"phone\":\"+2\",\"company\":\"C\",\"email\":null}")
                                           << QStringList{"", "+2", "", "C", ""};
        QTest::newRow("past ASCII") << QByteArray("{\"name\":\"Ígbò Ωμέγα 😀\",\"phone\":\"+٣٤\",\"email\":\"ü@x.io\",\"company\":\"株式会社\",\"notes\":\"ß\"}")
                                    << QStringList{QStringLiteral("Ígbò Ωμέγα 😀"), QStringLiteral("+٣٤"), QStringLiteral("ü@x.io"),
                                                   QStringLiteral("株式会社"), QStringLiteral("ß")};
        QTest::newRow("escapes") << QByteArray("{\"name\":\"A \\\"B\\\" \\\\ C\\u00c9\\n\",\"phone\":\"\\u002B1 555\",\"email\":\"x\\/y\",\"company\":\"\\ud83d\\ude00\",\"notes\":\"\\t\"}")
                                 << QStringList{QStringLiteral("A \"B\" \\ CÉ\n"), "+1 555", "x/y", QStringLiteral("😀"), "\t"};
        // Numbers turn into their text; no email key means an empty email.
        QTest::newRow("numbers") << QByteArray("{\"name\":7,\"phone\":5551234,\"company\":42,\"notes\":1.5}")
                                 << QStringList{"7", "5551234", "", "42", "1.5"};
        QTest::newRow("very long") << ("{\"name\":\"" + longName.toUtf8() + "\",\"phone\":\"+3\",\"notes\":\"" + longNotes.toUtf8() + "\"}")
                                   << QStringList{longName, "+3", "", "", longNotes};
    }
    void textsReadBackApart()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, texts);
        // Between two neighbours, so that a text running into the next shows.
        const Book b = Book::fromReply("{\"data\":[{\"name\":\"Before\",\"phone\":\"+0\",\"notes\":\"b\"}," + record
                                       + ",{\"name\":\"After\",\"phone\":\"+9\",\"email\":\"e\"}]}");
        QCOMPARE(b.size(), 3);
        const Contact &c = b.at(1);
        QCOMPARE((QStringList{c.name(), c.phone(), c.email(), c.company(), c.notes()}), texts);
        // The view accessors must agree with the copied name and phone.
        QVERIFY(c.nameView() == texts.at(0));
        QVERIFY(c.phoneView() == texts.at(1));
        // Matches the display rule: the phone stands in when the name is blank.
        QCOMPARE(c.display(), texts.at(0).trimmed().isEmpty() ? texts.at(1) : texts.at(0));
        QCOMPARE((QStringList{b.at(0).name(), b.at(0).phone(), b.at(0).email(), b.at(0).notes()}), (QStringList{"Before", "+0", "", "b"}));
        QCOMPARE((QStringList{b.at(2).name(), b.at(2).phone(), b.at(2).email(), b.at(2).notes()}), (QStringList{"After", "+9", "e", ""}));

        // The name and the phone are found, lower-cased as the search does; the others are not searched.
        for (const QString &typed : {texts.at(0), texts.at(1)}) {
            const QString query = queryOf(typed);
            if (query.isEmpty())
                continue;
            QVERIFY(b.matchMask(query)[1]);
        }
        // Email, company and notes are never searched; a text is skipped when it also occurs in
        // the lower-cased name or in the phone, since there it would match anyway.
        for (const QString &other : {texts.at(2), texts.at(3), texts.at(4)}) {
            const QString query = queryOf(other);
            if (!query.isEmpty() && !queryOf(texts.at(0)).contains(query) && !texts.at(1).contains(query))
                QVERIFY(!b.matchMask(query)[1]);
        }
        // Name order recomputed by the plain rule; stable sort keeps ties in book order.
        std::vector<int> byName{0, 1, 2};
        std::stable_sort(byName.begin(), byName.end(),
                         [&](int x, int y) { return b.at(x).display().toLower() < b.at(y).display().toLower(); });
        QVERIFY(b.nameOrder() == byName);
    }

    // Both orders against the plain rule (stable sort by the lower-cased display name; highest
    // id first, records without an integer id last), over keys that share long prefixes, are
    // shorter than the packed head, carry non-ASCII capitals, or fall back to the phone.
    void ordersMatchThePlainRule()
    {
        // Parts mix upper and lower case, non-ASCII capitals, a space and shared prefixes; the
        // fixed seed 7 repeats the same book on every run.
        const QStringList parts{"a", "A", "ab", "É", "é", "z", " ", "aa", "Ω", "b"};
        QRandomGenerator rng(7);
        QJsonArray data;
        for (int i = 0; i < 3000; ++i) {
            QString name;
            // Zero to six parts, so empty and space-only names occur, and those fall back to the
            // phone "+NX".
            const int len = int(rng.bounded(7));
            for (int k = 0; k < len; ++k)
                name += parts.at(int(rng.bounded(int(parts.size()))));
            QJsonObject o{{"name", name}, {"phone", QStringLiteral("+%1X").arg(rng.bounded(50))}};
            // Ids fall in 0..399, so repeats are certain among 3000 records; every multiple of 13,
            // 0 included, gets a text id instead.
            const int id = int(rng.bounded(400));
            if (id % 13 == 0)
                o.insert("id", "no"); // no integer id
            else
                o.insert("id", id); // repeats too
            data.append(o);
        }
        const Book b = Book::fromReply(data);

        std::vector<int> byName(size_t(b.size())), byRecent(size_t(b.size()));
        std::iota(byName.begin(), byName.end(), 0);
        std::iota(byRecent.begin(), byRecent.end(), 0);
        std::stable_sort(byName.begin(), byName.end(), [&](int x, int y) {
            return b.at(x).display().toLower() < b.at(y).display().toLower();
        });
        // Records with an integer id come before those without; among those with one, the higher
        // id comes first; ties and id-less records keep book order.
        std::stable_sort(byRecent.begin(), byRecent.end(), [&](int x, int y) {
            const auto &p = b.at(x).id, &q = b.at(y).id;
            if (!p || !q)
                return bool(p) && !q;
            return *p > *q;
        });
        QVERIFY(b.nameOrder() == byName);
        QVERIFY(b.recentOrder() == byRecent);
    }

    void fmt_data()
    {
        // A comma every three digits from the right, e.g. 12345678901 gives "12,345,678,901"; 999
        // stays unseparated.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("999999") << qint64(999999) << "999,999";
        QTest::newRow("1000000") << qint64(1000000) << "1,000,000";
        QTest::newRow("100000") << qint64(100000) << "100,000";
        QTest::newRow("12345678901") << qint64(12345678901) << "12,345,678,901";
    }
    void fmt()
    {
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QCOMPARE(contacts::fmt(n), expected);
    }

    void groupsBuckets()
    {
        const Book b = Book::fromReply(QJsonArray{
            rec(1, "Ann", "+1001", "manual", {"vip", "VIP"}),
            rec(2, "Ben", "+1002", "manual", {"Leads", "Leads"}), // listed twice: in twice
            rec(3, "Cy", "+1003"),                                // no tags: Ungrouped
            rec(4, "Dee", "+1004", "manual", {"alpha"}),
            rec(5, "Eve", "+1005", "manual", {"VIP"}, true),
        });
        // Distinct tags compare case-sensitively, so "vip" and "VIP" are two groups, sorted upper
        // case first; "Ungrouped" is not among them.
        QCOMPARE(b.groupNames(), (QStringList{"Leads", "VIP", "alpha", "vip"}));
        const auto all = groups(b, QString());
        QStringList order;
        QList<QStringList> members;
        for (const Bucket &k : all) {
            // A bucket's name is an index into bucketNames, which, unlike groupNames, includes
            // "Ungrouped".
            order << b.bucketNames().at(k.name);
            QStringList m;
            for (int i : k.members)
                m << b.at(i).display();
            members << m;
        }
        // Upper case before lower case; "Ungrouped" among them by the same rule.
        QCOMPARE(order, (QStringList{"Leads", "Ungrouped", "VIP", "alpha", "vip"}));
        // Ben's tag listed twice puts him in the "Leads" bucket twice.
        QCOMPARE(members.at(0), (QStringList{"Ben", "Ben"}));
        QCOMPARE(members.at(1), (QStringList{"Cy"}));
        // Ann is in both "VIP" and "vip"; Eve is only in "VIP".
        QCOMPARE(members.at(2), (QStringList{"Ann", "Eve"}));
        QCOMPARE(members.at(4), (QStringList{"Ann"}));

        // Only the query applies; no bucket passes: nothing to show.
        const auto ben = groups(b, queryOf("BEN"));
        QCOMPARE(ben.size(), size_t(1));
        QCOMPARE(ben.front().members.size(), size_t(2));
        QVERIFY(groups(b, queryOf("nobody")).empty());
        // An empty book yields no buckets, not even "Ungrouped".
        QVERIFY(groups(Book(), QString()).empty());
        QCOMPARE(countLabel(1), QStringLiteral("1 contact"));
        QCOMPARE(countLabel(2), QStringLiteral("2 contacts"));
    }

    void tagNamedUngroupedSharesTheBucket()
    {
        // A contact tagged "Ungrouped" and one with no tags land in a single bucket, in book
        // order.
        const Book b = Book::fromReply(QJsonArray{rec(1, "Ann", "+1001", "manual", {"Ungrouped"}), rec(2, "Ben", "+1002")});
        const auto all = groups(b, QString());
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(all.front().members, (std::vector<int>{0, 1}));
    }

    void counts()
    {
        const Book b = sample();
        QCOMPARE(b.size(), 5);
        // Two "device" records and one "import"; "Clients" is shared by two contacts but counts
        // once, giving three groups.
        QCOMPARE(b.phoneCount(), 2);
        QCOMPARE(b.importedCount(), 1);
        QCOMPARE(b.groupNames().size(), 3);
    }

    void paste_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        // The first comma splits off the name; spaces, brackets and dashes are removed from the
        // phone, the "+" is kept.
        QTest::newRow("name, number") << "Jane, +1 (555) 123-4567" << true << "Jane" << "+15551234567";
        // Only the first comma splits, so the rest "Jane, 555-1234" becomes "Jane,5551234".
        QTest::newRow("two commas") << "Doe, Jane, 555-1234" << true << "Doe" << "Jane,5551234";
        // "phone" has five characters; as the next rows show, a phone of fewer than six characters
        // is dropped, so this header row is dropped too.
        QTest::newRow("header row") << "name,phone" << false << "" << "";
        QTest::newRow("header row with a long word") << "Name, Phone Number" << true << "Name" << "PhoneNumber";
        // "(555) 1-2" leaves "55512", five characters: dropped; one more digit gives six and is
        // kept.
        QTest::newRow("five characters") << "(555) 1-2" << false << "" << "";
        QTest::newRow("six characters") << "(555) 1-23" << true << "" << "555123";
        // Letters count as characters, so six letters pass as a phone.
        QTest::newRow("six letters") << "abcdef" << true << "" << "abcdef";
        QTest::newRow("bare number") << "  +447700900123  " << true << "" << "+447700900123";
        QTest::newRow("blank") << "   " << false << "" << "";
        QTest::newRow("comma only") << "Jane," << false << "" << "";
        QTest::newRow("tab inside") << "Jane,\t+1 555\t1234" << true << "Jane" << "+15551234";
    }
    void paste()
    {
        QFETCH(QString, line);
        QFETCH(bool, kept);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        const auto r = parsePasteLine(line);
        QCOMPARE(r.has_value(), kept);
        if (r) {
            QCOMPARE(r->name, name);
            QCOMPARE(r->phone, phone);
        }
    }

    void pasteLines()
    {
        // Handles "\r\n", skips the blank line and drops "12345", which is too short; the repeated
        // number stays, giving three entries.
        const auto list = parsePaste(QStringLiteral("Jane, +15551234567\r\n\n+447700900123\n+447700900123\n12345\n"));
        QCOMPARE(list.size(), 3); // the same number twice is sent twice
        QCOMPARE(list.at(0), (Recipient{"Jane", "+15551234567"}));
        QCOMPARE(list.at(1), (Recipient{"", "+447700900123"}));
        QVERIFY(parsePaste(QString()).isEmpty());
    }

    void digits_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("ok");
        // Only ASCII digits count, wherever they stand, and at least six are needed: "+234123" has
        // six.
        QTest::newRow("prefill +234 and 3 more") << "+234123" << true;
        QTest::newRow("five digits among letters") << "ab1c2d3e4f5" << false;
        QTest::newRow("six digits among others") << "x1-2(3)4 5+6" << true;
        QTest::newRow("plus only") << "+" << false;
        QTest::newRow("arabic-indic digits do not count") << QString::fromUtf8("+١٢٣٤٥٦") << false;
    }
    void digits()
    {
        QFETCH(QString, phone);
        QFETCH(bool, ok);
        QCOMPARE(enoughDigits(phone), ok);
    }

    void bodies()
    {
        // Fields in order: name, phone, email, company, notes, group.
        ContactForm f{" Ada ", " +234 80 ", " a@b.c ", "", " n ", " VIP "};
        // Every field is trimmed but inner spaces stay; add also sends the phone and source
        // "manual", the group becomes a one-tag list, and the comparison covers key order.
        QCOMPARE(addBody(f).toJson(),
                 QByteArray(R"({"name":"Ada","phone":"+234 80","source":"manual","email":"a@b.c","company":"","notes":"n","tags":["VIP"]})"));
        // Edit sends neither phone nor source.
        QCOMPARE(editBody(f).toJson(), QByteArray(R"({"name":"Ada","email":"a@b.c","company":"","notes":"n","tags":["VIP"]})"));
        // A blank group leaves tags out of the add body but sends an empty list in the edit body,
        // which clears the tags.
        f.group = "   ";
        QCOMPARE(addBody(f).keys(), (QStringList{"name", "phone", "source", "email", "company", "notes"}));
        QCOMPARE(editBody(f).toJson(), QByteArray(R"({"name":"Ada","email":"a@b.c","company":"","notes":"n","tags":[]})"));
    }

    void groupTags()
    {
        // The group is trimmed and added only if that exact tag is missing; the comparison is
        // case-sensitive, so "VIP" joins "vip".
        QCOMPARE(tagsWithGroup({"VIP", "Leads"}, " Leads "), (QStringList{"VIP", "Leads"}));
        QCOMPARE(tagsWithGroup({"vip"}, "VIP"), (QStringList{"vip", "VIP"}));
        QCOMPARE(tagsWithGroup({}, "Team"), (QStringList{"Team"}));
    }

    void mergeTexts()
    {
        // Singular and plural forms follow the count.
        QCOMPARE(mergeQuestion(1), QStringLiteral("1 phone number is duplicated. Remove the extra copies, keeping the oldest of each?"));
        QCOMPARE(mergeQuestion(2), QStringLiteral("2 phone numbers are duplicated. Remove the extra copies, keeping the oldest of each?"));
        // The removed count is used when present; missing, null, or a reply that is not an object
        // gives the general message.
        QCOMPARE(mergedMessage(QJsonObject{{"removed", 3}}), QStringLiteral("Removed 3 duplicate(s)."));
        QCOMPARE(mergedMessage(QJsonObject{}), QStringLiteral("Duplicates merged."));
        QCOMPARE(mergedMessage(QJsonObject{{"removed", QJsonValue::Null}}), QStringLiteral("Duplicates merged."));
        QCOMPARE(mergedMessage(QJsonValue()), QStringLiteral("Duplicates merged."));
    }
};

// No application object is created, so everything here runs without a window.
QTEST_APPLESS_MAIN(ContactsLogicTest)
#include "test_contacts_logic.moc"
