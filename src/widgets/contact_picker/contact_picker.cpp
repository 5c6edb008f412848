/*
 * Lets the user pick recipients from saved contacts or the device's address book.
 * ContactPickerSheetState loads the list for its source, has a RecipientSearch built on a worker
 * thread, and hands it to ContactPickerRows, which holds only the indices of the rows shown.
 * Typing in the search narrows those indices; ticks are kept by phone number in pick order.
 * Confirming emits the picks as plain maps, and device picks are uploaded first. showContactPicker
 * opens the sheet and turns its answer back into recipients.
 */
#include "widgets/contact_picker/contact_picker.h"

#include "core/blob_search.h"
#include "core/log.h"
#include "core/off_thread.h"
#include "core/provider_scope.h"
#include "core/sheets.h"
#include "widgets/contact_picker/address_book.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {
// Values that come from QML wrapped as QJSValue are unwrapped into plain variants; anything else
// passes through unchanged.
QVariant plain(const QVariant &v)
{
    return v.canConvert<QJSValue>() && v.typeId() == qMetaTypeId<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
}

// Names compared lower-cased, code unit by code unit.
bool byLowerName(const Recipient &a, const Recipient &b)
{
    // Both names are lower-cased on every comparison.
    return a.name.toLower() < b.name.toLower();
}
} // namespace

std::optional<QList<Recipient>> recipientsFromAnswer(const QVariant &answer)
{
    // A non-list answer, such as a dismissed sheet, is nullopt, which keeps "cancelled" apart from
    // an empty pick.
    const QVariant v = plain(answer);
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        return std::nullopt;
    QList<Recipient> out;
    for (const QVariant &item : v.toList()) {
        const QVariantMap m = plain(item).toMap();
        // An item that is not a map gives a recipient with an empty name and phone.
        out << Recipient{m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("phone")).toString()};
    }
    return out;
}

QCoro::Task<std::optional<QList<Recipient>>> showContactPicker(QString source, Sheets *sheets)
{
    // With no sheets given, the current scope's are used.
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

// All names (lower-cased) and all phones are laid end to end in two buffers, each entry followed
// by a NUL, with its start offset recorded. A final offset closes the last entry, so entry i spans
// [start[i], start[i+1]). Example: "Ann" and "Bo" give "ann\0bo\0" and starts [0, 4, 7].
RecipientSearch::RecipientSearch(QList<Recipient> all) : m_all(std::move(all))
{
    m_nameStart.reserve(size_t(m_all.size()) + 1);
    m_phoneStart.reserve(size_t(m_all.size()) + 1);
    for (const Recipient &r : std::as_const(m_all)) {
        m_nameStart.push_back(int(m_names.size()));
        m_names += r.name.toLower();
        m_names += QChar(0);
        m_phoneStart.push_back(int(m_phones.size()));
        m_phones += r.phone;
        m_phones += QChar(0);
    }
    m_nameStart.push_back(int(m_names.size()));
    m_phoneStart.push_back(int(m_phones.size()));
}

std::vector<int> RecipientSearch::matching(const QString &query) const
{
    std::vector<int> out;
    out.reserve(size_t(m_all.size()));
    // An empty query shows every entry, in list order.
    if (query.isEmpty()) {
        for (int i = 0; i < int(m_all.size()); ++i)
            out.push_back(i);
        return out;
    }
    std::vector<char> hit(size_t(m_all.size()), 0);
    // A NUL in the query could match across the separator between two entries, so each entry is
    // checked on its own instead.
    if (query.contains(QChar(0))) {
        // Cannot be typed; answered the slow way rather than across two entries.
        for (qsizetype i = 0; i < m_all.size(); ++i)
            hit[size_t(i)] = m_all[i].name.toLower().contains(query) || m_all[i].phone.contains(query);
    } else {
        markEntriesContaining(m_names, m_nameStart, query, hit);
        markEntriesContaining(m_phones, m_phoneStart, query, hit);
    }
    // Matches come out in ascending index order, whichever field matched.
    for (int i = 0; i < int(hit.size()); ++i)
        if (hit[size_t(i)])
            out.push_back(i);
    return out;
}

void ContactPickerSheetState::setSearch(const QString &s)
{
    if (m_search == s)
        return;
    const QString before = m_search.trimmed().toLower();
    m_search = s;
    // The rows are refiltered only when the normalised query changes: "Ann" to "ann " updates the
    // text but not the rows.
    if (m_search.trimmed().toLower() != before)
        m_rows.show(m_all->matching(m_search.trimmed().toLower()));
    emit searchChanged();
}

QList<Recipient> ContactPickerSheetState::filtered() const
{
    QList<Recipient> out;
    out.reserve(qsizetype(m_rows.shown().size()));
    for (int i : m_rows.shown())
        out << m_all->all().at(i);
    return out;
}

ContactPickerRows::ContactPickerRows(ContactPickerSheetState *sheet) : InPlaceListModel(sheet), m_sheet(sheet) {}

int ContactPickerRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

const Recipient *ContactPickerRows::at(int row) const
{
    if (row < 0 || row >= int(m_shown.size()))
        return nullptr;
    // The pointer stays valid while m_all holds the search it points into.
    return &m_all->all().at(m_shown[size_t(row)]);
}

QVariant ContactPickerRows::data(const QModelIndex &index, int role) const
{
    const Recipient *entry = index.isValid() ? at(index.row()) : nullptr;
    if (!entry)
        return {};
    const Recipient &r = *entry;
    switch (role) {
    case NameRole:
        return r.name;
    case PhoneRole:
        return r.phone;
    case TitleRole:
        // A contact without a name is titled by its phone.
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

void ContactPickerRows::reset(std::shared_ptr<const RecipientSearch> all, std::vector<int> shown)
{
    beginResetModel();
    // The search is swapped between begin and end so no view sees new indices against the old
    // list; the old one is handed to freeOffThread after the reset.
    std::shared_ptr<const RecipientSearch> old = std::exchange(m_all, std::move(all));
    m_shown = std::move(shown);
    endResetModel();
    freeOffThread(std::move(old));
}

void ContactPickerRows::show(std::vector<int> shown)
{
    replaceRows(m_shown, std::move(shown), std::equal_to<int>());
}

void ContactPickerRows::tickChanged(const QString &phone)
{
    // Rows that share the phone tick together.
    const QList<Recipient> &all = m_all->all();
    // Every shown row with that phone is refreshed, not just the one clicked.
    for (int i = 0; i < int(m_shown.size()); ++i)
        if (all.at(m_shown[size_t(i)]).phone == phone)
            emit dataChanged(index(i), index(i), {TickedRole});
}

QString ContactPickerSheetState::buttonLabel() const
{
    // 0 gives "Select contacts", 1 gives "Add 1 recipient", 3 gives "Add 3 recipients".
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
    // Picks come out in the order they were ticked, each with the name of the row that ticked it.
    for (const QString &phone : m_pickedOrder)
        out << Recipient{m_pickedName.value(phone), phone};
    return out;
}

void ContactPickerSheetState::toggle(int index)
{
    const Recipient *entry = m_rows.at(index);
    // Ticks are frozen while an upload is running.
    if (!entry || m_busy)
        return;
    const Recipient r = *entry;
    // Keyed by phone: ticking a second contact with an already-picked phone unticks that phone
    // instead.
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
    // Only a real boolean true counts as yes; any other answer is a no.
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

QCoro::Task<QList<Recipient>> ContactPickerSheetState::deviceContacts()
{
    QPointer<ContactPickerSheetState> self(this);
    const bool yes = co_await primeContactsPermission();
    if (!self)
        co_return {};
    // A refusal sets the error text and gives an empty list, which the sheet then shows as its
    // empty text.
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
        // Contacts without a phone are skipped; only the first phone is used, with all whitespace
        // removed: "+1 555 0100" becomes "+15550100".
        if (c.phones.isEmpty())
            continue;
        QString phone = c.phones.first();
        phone.remove(space);
        out << Recipient{c.displayName, phone};
    }
    // Stable, so contacts with the same name keep the address book's order.
    std::stable_sort(out.begin(), out.end(), byLowerName);
    co_return out;
}

QCoro::Task<> ContactPickerSheetState::load()
{
    return Detached(lcWidgets(), "contact sheet: load", this)
        .repeatable()
        .fails([this](const ApiError *) {
            m_error = QStringLiteral("Could not load contacts.");
            show(std::make_shared<const RecipientSearch>());
        })
        .task(&ContactPickerSheetState::loadSteps);
}

QCoro::Task<> ContactPickerSheetState::loadSteps()
{
    QPointer<ContactPickerSheetState> self(this);
    // Sets loading and clears any earlier error before the read begins.
    m_loading = true;
    m_error.clear();
    emit stateChanged();
    QList<Recipient> all;
    if (m_source == QLatin1String("saved")) {
        auto request = m_scope->session()->savedContacts();
        all = co_await std::move(request);
    } else {
        all = co_await deviceContacts();
    }
    // A long list's search keys are worked out on a worker thread too.
    auto indexing = offThread([all = std::move(all)] { return std::make_shared<const RecipientSearch>(all); });
    std::shared_ptr<const RecipientSearch> search = co_await std::move(indexing);
    if (self)
        self->show(search ? std::move(search) : std::make_shared<const RecipientSearch>());
}

void ContactPickerSheetState::show(std::shared_ptr<const RecipientSearch> search)
{
    m_all = std::move(search);
    // Filtered by the current search, so text typed while loading already applies.
    m_rows.reset(m_all, m_all->matching(m_search.trimmed().toLower()));
    m_loading = false;
    emit stateChanged();
}

QCoro::Task<> ContactPickerSheetState::confirmAsync()
{
    // Nothing happens with no picks or while an upload is running.
    if (m_busy || m_pickedOrder.isEmpty())
        co_return;
    const QList<Recipient> list = picks();
    QVariantList answer;
    for (const Recipient &r : list)
        answer << QVariantMap{{QStringLiteral("name"), r.name}, {QStringLiteral("phone"), r.phone}};
    // Only device picks are uploaded; saved picks are answered at once.
    if (m_source == QLatin1String("device")) {
        QPointer<ContactPickerSheetState> self(this);
        m_busy = true;
        emit stateChanged();
        // The picks are returned whether or not the upload went through: the runner keeps its failure.
        auto upload = Detached(lcWidgets(), "contact sheet: upload device picks", m_scope->session())
                          .repeatable()
                          .task(&SessionNotifier::importContacts, list, QStringLiteral("device"));
        co_await std::move(upload);
        if (!self)
            co_return;
        m_busy = false;
        emit stateChanged();
    }
    emit finished(answer);
}
