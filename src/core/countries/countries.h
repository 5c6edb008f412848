#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// One row of the built-in country table.
struct Country
{
    QString code; // ISO 3166-1 alpha-2, upper case
    QString name; // English short name
    QString dial; // calling code without "+"

    // The two regional-indicator symbols of the code.
    QString flag() const;
    // National significant number length (7 for a code the map does not know).
    int nsn() const;

    // {code, name, dial, flag, nsn}: the form handed to QML and returned by the picker.
    QVariantMap toVariantMap() const;
    // The row of the table a map (or a bare code) names; nothing when it names none.
    static std::optional<Country> fromVariant(const QVariant &value);

    friend bool operator==(const Country &a, const Country &b) { return a.code == b.code; }
};

// The 71 rows, United States first; also the order of the picker.
const QList<Country> &countryTable();

// Flag of any two-letter code (each letter upper-cased and shifted into the regional indicators).
QString countryFlag(const QString &code);
// National number length of a code; 7 when it has no entry.
int countryNsn(const QString &code);
// The first row with this code (case-insensitive); nothing when none has it.
std::optional<Country> countryByCode(const QString &code);

// The picker's filter: the search text trimmed and lower-cased; empty shows every row, otherwise
// a row matches by name, calling code or ISO code containing it. Table order is kept.
QList<Country> filterCountries(const QString &search);
