/*
 * Holds the built-in country table as plain constexpr rows and builds Qt-side copies lazily: a
 * QList of Country in row order and a code-to-length hash. Lookups by code upper-case their input
 * first, so callers may pass any case. Flags are computed from the code's letters and never
 * stored. fromVariant accepts either a bare code string or the map that toVariantMap produces, and
 * always resolves back to a table row.
 */
#include "core/countries/countries.h"

#include <QHash>

namespace {

// Raw row; nsn is only reachable through nsnMap(), while the Country copies keep code, name and
// dial.
struct Row
{
    const char *code;
    const char *name; // UTF-8
    const char *dial;
    int nsn;
};

// Order matters: it is the picker's order, and the first row is every caller's starting country.
constexpr Row kRows[] = {
    {"US", "United States", "1", 10},
    {"GB", "United Kingdom", "44", 10},
    {"GH", "Ghana", "233", 9},
    {"NG", "Nigeria", "234", 10},
    {"KE", "Kenya", "254", 9},
    {"ZA", "South Africa", "27", 9},
    {"CA", "Canada", "1", 10},
    {"IN", "India", "91", 10},
    {"AU", "Australia", "61", 9},
    {"DE", "Germany", "49", 10},
    {"FR", "France", "33", 9},
    {"IT", "Italy", "39", 10},
    {"ES", "Spain", "34", 9},
    {"NL", "Netherlands", "31", 9},
    {"IE", "Ireland", "353", 9},
    {"PT", "Portugal", "351", 9},
    {"BE", "Belgium", "32", 9},
    {"CH", "Switzerland", "41", 9},
    {"SE", "Sweden", "46", 9},
    {"NO", "Norway", "47", 8},
    {"DK", "Denmark", "45", 8},
    {"FI", "Finland", "358", 9},
    {"PL", "Poland", "48", 9},
    {"AT", "Austria", "43", 10},
    {"GR", "Greece", "30", 10},
    {"RU", "Russia", "7", 10},
    {"UA", "Ukraine", "380", 9},
    {"TR", "Turkey", "90", 10},
    {"AE", "United Arab Emirates", "971", 9},
    {"SA", "Saudi Arabia", "966", 9},
    {"QA", "Qatar", "974", 8},
    {"KW", "Kuwait", "965", 8},
    {"IL", "Israel", "972", 9},
    {"EG", "Egypt", "20", 10},
    {"MA", "Morocco", "212", 9},
    {"DZ", "Algeria", "213", 9},
    {"TN", "Tunisia", "216", 8},
    {"CI", "C\xC3\xB4te d'Ivoire", "225", 10},
    {"SN", "Senegal", "221", 9},
    {"CM", "Cameroon", "237", 9},
    {"TZ", "Tanzania", "255", 9},
    {"UG", "Uganda", "256", 9},
    {"RW", "Rwanda", "250", 9},
    {"ET", "Ethiopia", "251", 9},
    {"ZM", "Zambia", "260", 9},
    {"ZW", "Zimbabwe", "263", 9},
    {"BW", "Botswana", "267", 8},
    {"CN", "China", "86", 11},
    {"JP", "Japan", "81", 10},
    {"KR", "South Korea", "82", 10},
    {"HK", "Hong Kong", "852", 8},
    {"SG", "Singapore", "65", 8},
    {"MY", "Malaysia", "60", 9},
    {"ID", "Indonesia", "62", 10},
    {"TH", "Thailand", "66", 9},
    {"VN", "Vietnam", "84", 9},
    {"PH", "Philippines", "63", 10},
    {"PK", "Pakistan", "92", 10},
    {"BD", "Bangladesh", "880", 10},
    {"LK", "Sri Lanka", "94", 9},
    {"NP", "Nepal", "977", 10},
    {"NZ", "New Zealand", "64", 9},
    {"BR", "Brazil", "55", 11},
    {"MX", "Mexico", "52", 10},
    {"AR", "Argentina", "54", 10},
    {"CL", "Chile", "56", 9},
    {"CO", "Colombia", "57", 10},
    {"PE", "Peru", "51", 9},
    {"VE", "Venezuela", "58", 10},
    {"JM", "Jamaica", "1", 10},
    {"TT", "Trinidad & Tobago", "1", 10},
};

const QHash<QString, int> &nsnMap()
{
    // Built once, on the first call; every code in kRows is distinct, so no insert overwrites
    // another.
    static const QHash<QString, int> map = [] {
        QHash<QString, int> m;
        for (const Row &r : kRows)
            m.insert(QString::fromLatin1(r.code), r.nsn);
        return m;
    }();
    return map;
}

} // namespace

const QList<Country> &countryTable()
{
    // Built on first use from kRows in order, so index 0 is the first row and the picker's order
    // is kept.
    static const QList<Country> table = [] {
        QList<Country> t;
        t.reserve(std::size(kRows));
        for (const Row &r : kRows)
            t.append(Country{QString::fromLatin1(r.code), QString::fromUtf8(r.name), QString::fromLatin1(r.dial)});
        return t;
    }();
    return table;
}

QString countryFlag(const QString &code)
{
    QString flag;
    for (const QChar c : code.toUpper()) {
        // Each letter is moved into the regional indicator block: 'U' (85) + 127397 = 127482 =
        // U+1F1FA, the indicator for U.
        const char32_t indicator = char32_t(c.unicode()) + 127397;
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

int countryNsn(const QString &code)
{
    // Upper-cased to match the stored keys: "gh" gives 9, and a code with no row gives 7.
    return nsnMap().value(code.toUpper(), 7);
}

std::optional<Country> countryByCode(const QString &code)
{
    const QString wanted = code.toUpper();
    // Linear scan over the table, so the first row with the code wins.
    for (const Country &c : countryTable())
        if (c.code == wanted)
            return c;
    return std::nullopt;
}

QString Country::flag() const
{
    return countryFlag(code);
}

int Country::nsn() const
{
    return countryNsn(code);
}

QVariantMap Country::toVariantMap() const
{
    return QVariantMap{{QStringLiteral("code"), code},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("dial"), dial},
                       {QStringLiteral("flag"), flag()},
                       {QStringLiteral("nsn"), nsn()}};
}

std::optional<Country> Country::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // A bare string is taken as the code itself.
    if (value.typeId() == QMetaType::QString)
        return countryByCode(value.toString());
    // Any non-map value converts to an empty map, so it ends at the empty-code check below.
    const QVariantMap map = value.toMap();
    const QString code = map.value(QStringLiteral("code")).toString();
    if (code.isEmpty())
        return std::nullopt;
    return countryByCode(code);
}

QList<Country> filterCountries(const QString &search)
{
    // Example: "  KE " becomes "ke", which matches Kenya by name and code and Turkey by name,
    // returned in that order.
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return countryTable();
    QList<Country> out;
    for (const Country &c : countryTable()) {
        // Calling codes are digits, so they are compared as typed without lower-casing.
        if (c.name.toLower().contains(query) || c.dial.contains(query) || c.code.toLower().contains(query))
            out.append(c);
    }
    return out;
}
