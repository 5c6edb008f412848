/*
 * Checks the fixed country table and the lookups built on it: its length, order and code rules,
 * chosen rows by index, nsn with its fallback, the two-code-point flag, lookup by code, the
 * variant map round trip and the picker's filter. Every test reads countryTable() or a function
 * over it, so changing the table's order or contents shows up here first.
 */
#include "core/countries/countries.h"

#include <QSet>
#include <QTest>

// The country table, its derived values and the picker's filter.
class CountriesTest : public QObject
{
    Q_OBJECT

private slots:
    void tableOrderAndSize()
    {
        const auto &t = countryTable();
        QCOMPARE(t.size(), 71);
        QCOMPARE(t.first().code, QStringLiteral("US"));
        QCOMPARE(t.first().name, QStringLiteral("United States"));
        QCOMPARE(t.last().code, QStringLiteral("TT"));
        QCOMPARE(t.last().name, QStringLiteral("Trinidad & Tobago"));
        QSet<QString> codes;
        for (const Country &c : t) {
            QCOMPARE(c.code.size(), 2);
            QCOMPARE(c.code, c.code.toUpper());
            QVERIFY2(!codes.contains(c.code), qPrintable(c.code));
            codes.insert(c.code);
        }
        // Dial is stored without a plus, so the shared code compares as the string "1"; the
        // expected list also fixes the relative order of those four rows.
        QStringList dialOne;
        for (const Country &c : t)
            if (c.dial == QLatin1String("1"))
                dialOne << c.code;
        QCOMPARE(dialOne, (QStringList{"US", "CA", "JM", "TT"}));
    }

    // Indices tie rows to table positions, so inserting or moving a row shifts them; nsn differs
    // by country, for example 8 for NO and 11 for CN.
    void rows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dial");
        QTest::addColumn<int>("nsn");
        QTest::newRow("GB") << 1 << "GB" << "United Kingdom" << "44" << 10;
        QTest::newRow("NG") << 3 << "NG" << "Nigeria" << "234" << 10;
        QTest::newRow("NO") << 19 << "NO" << "Norway" << "47" << 8;
        QTest::newRow("RU") << 25 << "RU" << "Russia" << "7" << 10;
        QTest::newRow("CI") << 37 << "CI" << QString::fromUtf8("C\xC3\xB4te d'Ivoire") << "225" << 10;
        QTest::newRow("CN") << 47 << "CN" << "China" << "86" << 11;
        QTest::newRow("BR") << 62 << "BR" << "Brazil" << "55" << 11;
        QTest::newRow("JM") << 69 << "JM" << "Jamaica" << "1" << 10;
    }
    void rows()
    {
        QFETCH(int, index);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, dial);
        QFETCH(int, nsn);
        const Country &c = countryTable().at(index);
        QCOMPARE(c.code, code);
        QCOMPARE(c.name, name);
        QCOMPARE(c.dial, dial);
        QCOMPARE(c.nsn(), nsn);
    }

    void nsnDefaultsToSeven()
    {
        // A code outside the table and an empty code both give 7; lookup ignores letter case, so
        // "gb" gets the GB row's 10.
        QCOMPARE(countryNsn(QStringLiteral("FJ")), 7);
        QCOMPARE(countryNsn(QString()), 7);
        QCOMPARE(countryNsn(QStringLiteral("gb")), 10);
    }

    void flag_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<uint>>("codePoints");
        // Each letter maps to one code point: G gives 0x1F1EC both in "GB" and in lower-case "ng",
        // so case does not change the flag.
        QTest::newRow("GB") << "GB" << QList<uint>{0x1F1EC, 0x1F1E7};
        QTest::newRow("US") << "US" << QList<uint>{0x1F1FA, 0x1F1F8};
        QTest::newRow("lower case") << "ng" << QList<uint>{0x1F1F3, 0x1F1EC};
    }
    void flag()
    {
        QFETCH(QString, code);
        QFETCH(QList<uint>, codePoints);
        QCOMPARE(countryFlag(code).toUcs4(), codePoints);
    }

    void byCode()
    {
        // Lookup ignores case and returns a pointer, null for a code outside the table or an empty
        // code; the first call dereferences it, so it relies on GH being present.
        QCOMPARE(countryByCode(QStringLiteral("gh"))->name, QStringLiteral("Ghana"));
        QVERIFY(!countryByCode(QStringLiteral("FJ")));
        QVERIFY(!countryByCode(QString()));
    }

    void variantRoundTrip()
    {
        const Country ke = *countryByCode(QStringLiteral("KE"));
        const QVariantMap m = ke.toVariantMap();
        QCOMPARE(m.value("code").toString(), QStringLiteral("KE"));
        QCOMPARE(m.value("name").toString(), QStringLiteral("Kenya"));
        QCOMPARE(m.value("dial").toString(), QStringLiteral("254"));
        QCOMPARE(m.value("flag").toString(), ke.flag());
        QCOMPARE(m.value("nsn").toInt(), 9);
        // The map carries code, name, dial, flag and nsn, and fromVariant rebuilds an equal
        // Country from it; a null variant, an empty map or a map holding only an unknown code
        // gives nothing.
        QCOMPARE(Country::fromVariant(m), std::optional<Country>(ke));
        QVERIFY(!Country::fromVariant(QVariant()));
        QVERIFY(!Country::fromVariant(QVariantMap{{"code", "FJ"}}));
        QVERIFY(!Country::fromVariant(QVariantMap{}));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        // Names, codes and dials all match without regard to case, and results keep table order
        // instead of being grouped by the field that matched.
        QTest::newRow("ng: name, code, name...") << "ng" << QStringList{"GB", "NG", "HK", "SG", "BD"};
        QTest::newRow("dial 44") << "44" << QStringList{"GB"};
        // A leading plus is not stripped, so "+44" matches no dial; surrounding blanks are
        // trimmed, as the KEN row shows.
        QTest::newRow("plus is not part of dial") << "+44" << QStringList{};
        QTest::newRow("KEN with blanks, by name") << "  KEN  " << QStringList{"KE"};
        QTest::newRow("case of code") << "Gh" << QStringList{"GH"};
        QTest::newRow("accented name") << QString::fromUtf8("c\xC3\xB4te") << QStringList{"CI"};
        QTest::newRow("no match") << "atlantis" << QStringList{};
        QTest::newRow("dial part, table order") << "97" << QStringList{"AE", "QA", "IL", "NP"};
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        QStringList got;
        for (const Country &c : filterCountries(search))
            got << c.code;
        QCOMPARE(got, codes);
    }

    void emptyFilterShowsAll_data()
    {
        QTest::addColumn<QString>("search");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void emptyFilterShowsAll()
    {
        QFETCH(QString, search);
        QCOMPARE(filterCountries(search), countryTable());
    }
};

QTEST_GUILESS_MAIN(CountriesTest)
#include "test_countries.moc"
