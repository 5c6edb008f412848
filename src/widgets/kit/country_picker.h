#pragma once

#include "core/countries/countries.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantList>
#include <QCoroTask>

class Sheets;

// The picker's list for the sheet view: the rows of countryTable that match `query`, as maps
// {code, name, dial, flag, nsn}, refiltered on every change of the query.
class CountryPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)
public:
    explicit CountryPickerModel(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    // The row at `index` of the filtered list; an empty map when out of range.
    Q_INVOKABLE QVariantMap rowAt(int index) const;

signals:
    void queryChanged();
    void rowsChanged();

private:
    QString m_query;
    QVariantList m_rows;
};

// Opens the country sheet over the current screen. Completes with the chosen row as a map
// {code, name, dial, flag, nsn}, or an undefined QVariant when the sheet is closed without a choice.
// `sheets` defaults to the current scope's.
QCoro::Task<QVariant> showCountryPicker(Sheets *sheets = nullptr);
