#include "widgets/contact_picker/contact_picker.h"

#include "core/network/api_client.h"
#include "core/provider_scope.h"
#include "core/sheets.h"
#include "widgets/contact_picker/address_book.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace {
QString asText(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return {};
    return v.isString() ? v.toString() : v.toVariant().toString();
}

QVariant plain(const QVariant &v)
{
    return v.canConvert<QJSValue>() && v.typeId() == qMetaTypeId<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
}
} // namespace

std::optional<QList<Recipient>> recipientsFromAnswer(const QVariant &answer)
{
    const QVariant v = plain(answer);
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        return std::nullopt;
    QList<Recipient> out;
    for (const QVariant &item : v.toList()) {
        const QVariantMap m = plain(item).toMap();
        out << Recipient{m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("phone")).toString()};
    }
    return out;
}

QCoro::Task<std::optional<QList<Recipient>>> showContactPicker(QString source, Sheets *sheets)
{
    if (!sheets)
        sheets = ProviderScope::current()->sheets();
    QVariantMap props;
    props.insert(QStringLiteral("source"), source);
    const QVariant answer = co_await sheets->show(Sheets::Sheet::ContactPicker, props);
    co_return recipientsFromAnswer(answer);
}

ContactPickerSheetState::ContactPickerSheetState(QObject *parent)
    : QObject(parent), m_scope(ProviderScope::current())
{
}

void ContactPickerSheetState::setSource(const QString &s)
{
    if (m_source != s) {
        m_source = s;
        emit sourceChanged();
    }
}

void ContactPickerSheetState::setSearch(const QString &s)
{
    if (m_search != s) {
        m_search = s;
        m_rows.reset(filtered());
        emit searchChanged();
    }
}

QList<Recipient> ContactPickerSheetState::filtered() const
{
    const QString q = m_search.trimmed().toLower();
    if (q.isEmpty())
        return m_all;
    QList<Recipient> out;
    for (const Recipient &r : m_all)
        if (r.name.toLower().contains(q) || r.phone.contains(q))
            out << r;
    return out;
}

ContactPickerRows::ContactPickerRows(ContactPickerSheetState *sheet) : QAbstractListModel(sheet), m_sheet(sheet) {}

int ContactPickerRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ContactPickerRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const Recipient &r = m_shown.at(index.row());
    switch (role) {
    case NameRole:
        return r.name;
    case PhoneRole:
        return r.phone;
    case TitleRole:
        return r.name.isEmpty() ? r.phone : r.name;
    case TickedRole:
        return m_sheet->ticked(r.phone);
    default:
        return {};
    }
}

QHash<int, QByteArray> ContactPickerRows::roleNames() const
{
    return {{NameRole, "name"}, {PhoneRole, "phone"}, {TitleRole, "title"}, {TickedRole, "ticked"}};
}

void ContactPickerRows::reset(QList<Recipient> shown)
{
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
}

void ContactPickerRows::tickChanged(const QString &phone)
{
    // Rows that share the phone tick together.
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown.at(i).phone == phone)
            emit dataChanged(index(i), index(i), {TickedRole});
}

QString ContactPickerSheetState::buttonLabel() const
{
    const int n = pickedCount();
    if (n == 0)
        return QStringLiteral("Select contacts");
    return QStringLiteral("Add %1 recipient%2").arg(n).arg(n >= 2 ? QStringLiteral("s") : QString());
}

QString ContactPickerSheetState::emptyText() const
{
    return m_error.isEmpty() ? QStringLiteral("No contacts found.") : m_error;
}

QList<Recipient> ContactPickerSheetState::picks() const
{
    QList<Recipient> out;
    for (const QString &phone : m_pickedOrder)
        out << Recipient{m_pickedName.value(phone), phone};
    return out;
}

void ContactPickerSheetState::toggle(int index)
{
    const QList<Recipient> &shown = m_rows.shown();
    if (index < 0 || index >= shown.size() || m_busy)
        return;
    const Recipient r = shown.at(index);
    if (m_pickedName.remove(r.phone)) {
        m_pickedOrder.removeAll(r.phone);
    } else {
        m_pickedName.insert(r.phone, r.name);
        m_pickedOrder << r.phone;
    }
    m_rows.tickChanged(r.phone);
    emit picksChanged();
}

QCoro::Task<bool> ContactPickerSheetState::primeContactsPermission()
{
    QPointer<ContactPickerSheetState> self(this);
    const QVariant answer = co_await m_scope->sheets()->show(Sheets::Sheet::ContactsExplainer);
    if (!self)
        co_return false;
    const QVariant v = plain(answer);
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

QCoro::Task<QList<Recipient>> ContactPickerSheetState::deviceContacts()
{
    QPointer<ContactPickerSheetState> self(this);
    const bool yes = co_await primeContactsPermission();
    if (!self)
        co_return {};
    if (!yes) {
        m_error = QStringLiteral("Contacts access is needed to import from your phone.");
        co_return {};
    }
    AddressBook *book = AddressBook::current();
    const bool granted = co_await book->requestReadPermission();
    if (!self)
        co_return {};
    if (!granted) {
        m_error = QStringLiteral("Permission denied. Allow contacts access to import.");
        co_return {};
    }
    const QList<DeviceContact> contacts = co_await book->readAll();
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QList<Recipient> out;
    for (const DeviceContact &c : contacts) {
        if (c.phones.isEmpty())
            continue;
        QString phone = c.phones.first();
        phone.remove(space);
        out << Recipient{c.displayName, phone};
    }
    // Names compared lower-cased, code unit by code unit.
    std::stable_sort(out.begin(), out.end(),
                     [](const Recipient &a, const Recipient &b) { return a.name.toLower() < b.name.toLower(); });
    co_return out;
}

QCoro::Task<> ContactPickerSheetState::load()
{
    QPointer<ContactPickerSheetState> self(this);
    m_loading = true;
    m_error.clear();
    emit stateChanged();
    QList<Recipient> all;
    bool failed = false;
    try {
        if (m_source == QLatin1String("saved")) {
            const QJsonValue body = co_await m_scope->apiClient()->get(QStringLiteral("/contacts"));
            const QJsonValue data = body.isObject() ? body.toObject().value(QStringLiteral("data")) : QJsonValue();
            if (!data.isArray())
                throw std::runtime_error("contacts reply without a list");
            for (const QJsonValue &item : data.toArray()) {
                const QJsonObject o = item.toObject();
                all << Recipient{asText(o.value(QStringLiteral("name"))), asText(o.value(QStringLiteral("phone")))};
            }
        } else {
            all = co_await deviceContacts();
        }
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        all.clear();
        m_error = QStringLiteral("Could not load contacts.");
    }
    m_all = all;
    m_rows.reset(filtered());
    m_loading = false;
    emit stateChanged();
}

QCoro::Task<> ContactPickerSheetState::confirm()
{
    if (m_busy || m_pickedOrder.isEmpty())
        co_return;
    const QList<Recipient> list = picks();
    QVariantList answer;
    for (const Recipient &r : list)
        answer << QVariantMap{{QStringLiteral("name"), r.name}, {QStringLiteral("phone"), r.phone}};
    if (m_source == QLatin1String("device")) {
        QPointer<ContactPickerSheetState> self(this);
        m_busy = true;
        emit stateChanged();
        try {
            co_await m_scope->session()->importContacts(list);
        } catch (...) {
            // The picks are returned whether or not the upload went through.
        }
        if (!self)
            co_return;
        m_busy = false;
        emit stateChanged();
    }
    emit finished(answer);
}
