/*
 * Checks the pure kit helpers the widgets build on, without a GUI. They cover: initials from a
 * name, the promo and plan name from an optional plan, which image addresses load, nav label
 * lighting by width, quick actions and the menu built from add-on keys, and the built-in
 * documents. Local helpers parse plan JSON into an optional object, with empty bytes meaning no
 * plan, and flatten actions or menu items to their text for list comparisons. No test shares state
 * with another.
 */
#include "widgets/kit/kit_logic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kit;

namespace {
// Empty bytes give no plan. Any other text goes through fromJson and object(), so invalid JSON
// would become an empty object rather than no plan.
std::optional<QJsonObject> planFrom(const QByteArray &json)
{
    if (json.isEmpty())
        return std::nullopt;
    return QJsonDocument::fromJson(json).object();
}

QStringList titles(const QList<QuickAction> &actions)
{
    QStringList out;
    for (const QuickAction &a : actions)
        out << a.title;
    return out;
}

QStringList shownLabels(const QList<MenuItem> &items)
{
    QStringList out;
    for (const MenuItem &m : items)
        out << m.label;
    return out;
}
} // namespace

class KitLogicTest : public QObject
{
    Q_OBJECT

private slots:
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Blank names give "?". Otherwise the first letters of the first and last words are taken
        // and upper-cased. The last rows check that a whole cluster is taken, not a single code
        // unit.
        QTest::newRow("empty") << "" << "?";
        QTest::newRow("white space only") << "  \t \n " << "?";
        QTest::newRow("one lower-case word") << "ada" << "A";
        QTest::newRow("two words") << "Ada Obi" << "AO";
        QTest::newRow("three words use first and last") << "grace mary hopper" << "GH";
        QTest::newRow("runs of spaces and padding") << "  ada    lovelace  " << "AL";
        QTest::newRow("tabs separate words") << "ada\tobi" << "AO";
        // Upper-casing applies to accented letters too.
        QTest::newRow("accented letter") << "émile zola" << "ÉZ";
        QTest::newRow("combining mark stays with its letter") << QString::fromUtf8("e\xCC\x81mile") << QString::fromUtf8("E\xCC\x81");
        QTest::newRow("emoji cluster") << QString::fromUtf8("\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD hi") << QString::fromUtf8("\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBDH");
        // A leading digit is kept as it is.
        QTest::newRow("digits") << "42 club" << "4C";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(kit::initials(name), expected);
    }

    void promo_data()
    {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<bool>("addons");
        QTest::newRow("no plan") << QByteArray() << false;
        QTest::newRow("plan without is_highest") << QByteArray("{\"name\":\"Pro\"}") << false;
        // Only a JSON boolean true counts as highest: text "true", 1 and null do not. promoFor and
        // isHighest agree on every row.
        QTest::newRow("boolean true") << QByteArray("{\"is_highest\":true}") << true;
        QTest::newRow("boolean false") << QByteArray("{\"is_highest\":false}") << false;
        QTest::newRow("text true") << QByteArray("{\"is_highest\":\"true\"}") << false;
        QTest::newRow("number 1") << QByteArray("{\"is_highest\":1}") << false;
        QTest::newRow("null") << QByteArray("{\"is_highest\":null}") << false;
    }
    void promo()
    {
        QFETCH(QByteArray, plan);
        QFETCH(bool, addons);
        QCOMPARE(promoFor(planFrom(plan)) == Promo::Addons, addons);
        QCOMPARE(isHighest(planFrom(plan)), addons);
    }

    void planName_data()
    {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<QString>("expected");
        // Free is the fallback whenever there is no plan or no usable name.
        QTest::newRow("no plan") << QByteArray() << "Free";
        QTest::newRow("no name") << QByteArray("{\"key\":\"pro\"}") << "Free";
        QTest::newRow("null name") << QByteArray("{\"name\":null}") << "Free";
        QTest::newRow("name") << QByteArray("{\"name\":\"Business\"}") << "Business";
    }
    void planName()
    {
        QFETCH(QByteArray, plan);
        QFETCH(QString, expected);
        QCOMPARE(kit::planName(planFrom(plan)), expected);
    }

    void imageAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("https") << "https://cdn.example.com/a.png" << true;
        QTest::newRow("http") << "http://cdn.example.com/a.png" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://cdn.example.com/a.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/icons/add.svg" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("relative path") << "/avatars/1.png" << false;
        QTest::newRow("no host") << "https://" << false;
    }
    void imageAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, loaded);
        QCOMPARE(isImageAddress(url), loaded);
    }

    void lit_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // At 900 px and wider every index lights its label, and -1 lights "Account & security".
        // Below 900, index 2 and -1 light nothing, matching a bar that has no Plans slot.
        const QList<std::pair<int, QString>> wide = {
            {0, "Home"}, {1, "Wallet"}, {2, "Plans"}, {3, "Contacts"}, {-1, "Account & security"}};
        const QList<std::pair<int, QString>> compact = {{0, "Home"}, {1, "Wallet"}, {2, ""}, {3, "Contacts"}, {-1, ""}};
        for (int width : {900, 1280}) {
            for (const auto &[index, label] : wide)
                QTest::addRow("index %d at %d", index, width) << index << width << label;
        }
        for (int width : {899, 700, 360}) {
            for (const auto &[index, label] : compact)
                QTest::addRow("index %d at %d", index, width) << index << width << label;
        }
    }
    void lit()
    {
        QFETCH(int, index);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(litLabel(index, width), expected);
    }

    void layoutThreshold()
    {
        // Wide starts at exactly 900 px, and 899.5 is still compact, so the width is not rounded
        // up.
        QVERIFY(!isWide(899));
        QVERIFY(!isWide(899.5));
        QVERIFY(isWide(900));
        // The fixed order of the compact bar's slots.
        QCOMPARE(barSlots(), QStringList({"Home", "Contacts", "New", "Wallet", "Menu"}));
    }

    void quickActions_data()
    {
        QTest::addColumn<QStringList>("addons");
        QTest::addColumn<QStringList>("expected");
        // Voice Calls and Text-to-Speech are always present. sms inserts Bulk SMS after Voice
        // Calls and email appends Bulk Email. The order is fixed whatever order the keys come in,
        // keys are case-sensitive and unknown keys are ignored.
        QTest::newRow("none") << QStringList() << QStringList({"Voice Calls", "Text-to-Speech"});
        QTest::newRow("sms") << QStringList({"sms"}) << QStringList({"Voice Calls", "Bulk SMS", "Text-to-Speech"});
        QTest::newRow("email") << QStringList({"email"}) << QStringList({"Voice Calls", "Text-to-Speech", "Bulk Email"});
        QTest::newRow("both, any order") << QStringList({"email", "sms"})
                                         << QStringList({"Voice Calls", "Bulk SMS", "Text-to-Speech", "Bulk Email"});
        QTest::newRow("other letter case unlocks nothing") << QStringList({"SMS", "Email"})
                                                           << QStringList({"Voice Calls", "Text-to-Speech"});
        QTest::newRow("unknown key") << QStringList({"fax"}) << QStringList({"Voice Calls", "Text-to-Speech"});
    }
    void quickActions()
    {
        QFETCH(QStringList, addons);
        QFETCH(QStringList, expected);
        QCOMPARE(titles(kit::quickActions(addons)), expected);
    }

    void quickActionRoutes()
    {
        const QList<QuickAction> all = kit::quickActions({"sms", "email"});
        QStringList routes;
        QList<gradient::Gradient> looks;
        for (const QuickAction &a : all)
            routes << a.route, looks << a.gradient;
        QCOMPARE(routes, QStringList({"/voice", "/sms", "/tts", "/email"}));
        QCOMPARE(looks, (QList<gradient::Gradient>{gradient::Sunset, gradient::Brand, gradient::Prism, gradient::Mint}));
    }

    void menuShownEntries()
    {
        // The second argument is false here, so Plans & upgrade is kept in the menu.
        const QStringList none = shownLabels(menuItems({}, false, "/dashboard"));
        for (const char *hidden : {"Bulk SMS", "Bulk Email", "SMS history", "Email history"})
            QVERIFY2(!none.contains(QString::fromLatin1(hidden)), hidden);
        QVERIFY(none.contains("Plans & upgrade"));
        // Sections, 18 entries and the version line close up without the four add-on entries.
        QCOMPARE(none.size(), 4 + 18 + 1);
        // With the add-on entries gone, the list closes up: Text-to-Speech moves to index 2 and
        // Scheduled to index 4.
        QCOMPARE(none.indexOf("Text-to-Speech"), 2);
        QCOMPARE(none.indexOf("Scheduled"), 4);

        const QStringList all = shownLabels(menuItems({"sms", "email"}, false, "/dashboard"));
        // Both add-ons bring back all four entries, giving 22, with the same 4 section rows and
        // the version line, which comes last.
        QCOMPARE(all.size(), 4 + 22 + 1);
        QCOMPARE(all.first(), QString("Create"));
        QCOMPARE(all.last(), QString("Orvinta · v1.0.0"));

        // When the second argument is true, Plans & upgrade is left out.
        QVERIFY(!shownLabels(menuItems({"sms", "email"}, true, "/dashboard")).contains("Plans & upgrade"));
    }

    void menuLit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("lit");
        QTest::newRow("dashboard") << "/dashboard" << QStringList({"Home"});
        QTest::newRow("email") << "/email" << QStringList({"Bulk Email"});
        // /email-branding lights Bulk Email as well, while /settings lights no entry.
        QTest::newRow("email branding") << "/email-branding" << QStringList({"Bulk Email"});
        QTest::newRow("voice") << "/voice" << QStringList({"Voice Calls"});
        QTest::newRow("settings lights nothing") << "/settings" << QStringList();
        QTest::newRow("sms history") << "/sms-history" << QStringList({"SMS history"});
        QTest::newRow("plans") << "/plans" << QStringList({"Plans & upgrade"});
    }
    void menuLit()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, lit);
        QStringList got;
        for (const MenuItem &m : menuItems({"sms", "email"}, false, path))
            if (m.lit)
                got << m.label;
        // Exactly one entry, or none, is lit for each path.
        QCOMPARE(got, lit);
    }

    // Each entry's icon colour, as the theme colours its tone.
    void menuTones()
    {
        using namespace tone;
        const QList<std::pair<QString, Tone>> expected = {
            {"Voice Calls", Orange},        {"Bulk SMS", Indigo},           {"Text-to-Speech", Violet},
            {"Bulk Email", Cyan},           {"Scheduled", Orange},          {"Voice history", Indigo},
            {"SMS history", Positive},      {"Email history", Violet},      {"Call recordings", Indigo},
            {"Audio library", Magenta},     {"Home", Indigo},               {"Wallet & balances", Positive},
            {"Contacts", Violet},           {"Reminders", Magenta},         {"Plans & upgrade", Orange},
            {"Add-ons", Magenta},           {"Billing & invoices", Positive}, {"Help & support", Indigo},
            {"Privacy policy", Violet},     {"Terms of service", Cyan},     {"About Orvinta", Positive},
            {"Rate the app", Caution}};
        QList<std::pair<QString, Tone>> got;
        for (const MenuItem &m : menuItems({"sms", "email"}, false, "/dashboard"))
            if (m.kind == MenuItem::Entry)
                got.append({m.label, m.tone});
        QCOMPARE(got, expected);
        // toVariant carries the tone as an int. Without add-ons, index 1 is Voice Calls, whose
        // tone is Orange.
        const QVariantList shown = kit::toVariant(menuItems({}, false, "/dashboard"));
        QCOMPARE(shown.at(1).toMap().value("tone").toInt(), int(Orange));
    }

    void documents()
    {
        const QStringList keys = {"help", "privacy", "terms", "about"};
        const QStringList titles = {"Help & support", "Privacy policy", "Terms of service", "About Orvinta"};
        const QStringList openings = {"Need a hand?", "Your privacy matters.", "By using Orvinta you agree to these terms.",
                                      "Orvinta is a global communications platform"};
        // Each key must give its exact title and a text that starts with the expected opening.
        for (int i = 0; i < keys.size(); ++i) {
            const Document d = document(keys[i]);
            QCOMPARE(d.title, titles[i]);
            QVERIFY2(d.text.startsWith(openings[i]), qPrintable(d.text));
        }
        // The help text keeps its bullet lines, and each question is set off by a blank line.
        QVERIFY(document("help").text.contains("• Response time: within 24 hours"));
        QVERIFY(document("help").text.contains("\n\nHow do I change my plan?\n"));
        for (const char *heading : {"What we collect:", "How we use it:", "Sharing:", "Your rights:", "Contact:"})
            QVERIFY(document("privacy").text.contains(QString::fromLatin1(heading)));
        for (const char *heading : {"Acceptable use:", "Billing:", "Accounts:", "Liability:", "Contact:"})
            QVERIFY(document("terms").text.contains(QString::fromLatin1(heading)));
        QVERIFY(document("about").text.contains("\n\nVersion 1.0.0\n\n"));
        // An unknown key gives a Document with an empty title rather than failing.
        QVERIFY(document("nope").title.isEmpty());
    }
};

QTEST_GUILESS_MAIN(KitLogicTest)
#include "test_kit_logic.moc"
