/*
 * Exposes the country table to the picker sheet as a list of variant maps, and opens that sheet as
 * a coroutine. The model starts with the whole table and rebuilds its rows from filterCountries on
 * every change of the query.
 */
#include "widgets/kit/country_picker.h"

#include "core/provider_scope.h"
#include "core/sheets.h"

namespace {
QVariantList asRows(const QList<Country> &countries)
{
    QVariantList rows;
    rows.reserve(countries.size());
    for (const Country &c : countries)
        rows.append(c.toVariantMap());
    return rows;
}
} // namespace

CountryPickerModel::CountryPickerModel(QObject *parent)
    : QObject(parent), m_rows(asRows(countryTable()))
{
}

void CountryPickerModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // Both signals fire on every query change, even when the filtered rows come out the same.
    m_rows = asRows(filterCountries(m_query));
    emit rowsChanged();
}

QVariantMap CountryPickerModel::rowAt(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    return m_rows.at(index).toMap();
}

QCoro::Task<QVariant> showCountryPicker(Sheets *sheets)
{
    if (!sheets)
        sheets = ProviderScope::current()->sheets();
    const QVariant result = co_await sheets->show(Sheets::Sheet::CountryPicker);
    // Only a row of the table counts as a choice; anything else is a dismissal.
    if (const auto country = Country::fromVariant(result))
        co_return country->toVariantMap();
    co_return QVariant();
}
