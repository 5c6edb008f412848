/*
 * Feeds the QML contacts list and the group-creation picker from a shared, read-only Book.
 * ContactListModel keeps a vector of Entry rows, each either a contact index or a bucket header.
 * showFlat or showGroups builds these rows and hands them to replace, which passes old and new
 * rows to replaceRows. setBook clears the rows, and the list stays empty until a show call runs
 * again. ContactPickModel lists every book contact in book order and keeps its ticks as a set of
 * ids.
 */
#include "ui/contacts/contact_list_model.h"

using contacts::Book;
using contacts::Contact;

ContactListModel::ContactListModel(QObject *parent) : InPlaceListModel(parent) {}

int ContactListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ContactListModel::data(const QModelIndex &index, int role) const
{
    // Rows are read against m_book, so a model without a book answers nothing even if entries
    // exist, and out-of-range rows give an invalid QVariant.
    if (!m_book || index.row() < 0 || index.row() >= int(m_entries.size()))
        return {};
    const Entry &e = m_entries[size_t(index.row())];
    // A negative contact marks a header built by showGroups; its bucket indexes bucketNames(), and
    // value() yields an empty tag for an index outside the list.
    if (e.contact < 0) {
        const QString tag = m_book->bucketNames().value(e.bucket);
        switch (role) {
        case KindRole:
            return QStringLiteral("header");
        case TagRole:
            return tag;
        case TagToneRole:
            return int(contacts::tagTone(tag));
        // A header shows no dot nor badge; their tones stay numbers for the row's bindings.
        case ConsentToneRole:
            return int(contacts::consentTone(contacts::Consent::Other));
        case SourceToneRole:
            return int(contacts::sourceTone(QString()));
        // members is the bucket size counted when the rows were built, so 3 gives "3 contacts".
        case CountTextRole:
            return contacts::countLabel(e.members);
        // Headers answer false for the boolean roles so bindings still get a bool, and an empty
        // string for every role not listed.
        case DividerRole:
        case FavoriteRole:
        case HasIdRole:
            return false;
        default:
            return QString();
        }
    }
    const Contact &c = m_book->at(e.contact);
    switch (role) {
    case KindRole:
        return QStringLiteral("row");
    case NameRole:
        return c.display();
    case PhoneRole:
        return c.phone();
    case FavoriteRole:
        return c.favorite;
    case ConsentToneRole:
        return int(contacts::consentTone(c.consent));
    case SourceLabelRole:
        return contacts::sourceLabel(c.source);
    case SourceToneRole:
        return int(contacts::sourceTone(c.source));
    // Contact rows ask for the tone of an empty tag, which tagTone gives the same fallback as any
    // unknown tag, so the role has a value on every row.
    case TagToneRole:
        return int(contacts::tagTone(QString()));
    // divider is false for the last row of the flat list and for the last member of each bucket.
    case DividerRole:
        return e.divider;
    case HasIdRole:
        return c.id.has_value();
    default:
        return QString();
    }
}

QHash<int, QByteArray> ContactListModel::roleNames() const
{
    return {{KindRole, "kind"},
            {NameRole, "name"},
            {PhoneRole, "phone"},
            {FavoriteRole, "favorite"},
            {ConsentToneRole, "consentTone"},
            {SourceLabelRole, "sourceLabel"},
            {SourceToneRole, "sourceTone"},
            {DividerRole, "divider"},
            {HasIdRole, "hasId"},
            {TagRole, "tag"},
            {TagToneRole, "tagTone"},
            {CountTextRole, "countText"}};
}

// The rows are dropped along with the book because they hold indexes into the old book's contacts.
void ContactListModel::setBook(std::shared_ptr<const Book> book)
{
    beginResetModel();
    m_book = std::move(book);
    m_entries.clear();
    endResetModel();
    emit countChanged();
}

void ContactListModel::replace(std::vector<Entry> entries)
{
    // The row equality handed to replaceRows: all four fields must match, so a header whose member
    // count moved is not equal to its old self.
    auto same = [](const Entry &a, const Entry &b) {
        return a.contact == b.contact && a.bucket == b.bucket && a.members == b.members && a.divider == b.divider;
    };
    // countChanged is emitted only when replaceRows returns true.
    if (replaceRows(m_entries, std::move(entries), same))
        emit countChanged();
    emit replaced();
}

void ContactListModel::showFlat(const std::vector<int> &visible)
{
    // Each book index becomes a contact row in the given order, and every row but the last gets a
    // divider: three contacts give true, true, false.
    std::vector<Entry> entries(visible.size());
    for (size_t i = 0; i < visible.size(); ++i) {
        entries[i].contact = visible[i];
        entries[i].divider = i + 1 < visible.size();
    }
    replace(std::move(entries));
}

void ContactListModel::showGroups(const std::vector<contacts::Bucket> &buckets)
{
    // One header per bucket plus one row per member: buckets of 2 and 3 members reserve 7 entries.
    size_t total = buckets.size();
    for (const auto &b : buckets)
        total += b.members.size();
    std::vector<Entry> entries;
    entries.reserve(total);
    for (const auto &b : buckets) {
        // The header carries contact -1 and the bucket's size, and its members follow it, the last
        // one without a divider.
        entries.push_back(Entry{-1, b.name, int(b.members.size()), false});
        for (size_t i = 0; i < b.members.size(); ++i)
            entries.push_back(Entry{b.members[i], b.name, 0, i + 1 < b.members.size()});
    }
    replace(std::move(entries));
}

int ContactListModel::contactAt(int row) const
{
    if (row < 0 || row >= int(m_entries.size()))
        return -1;
    return m_entries[size_t(row)].contact;
}

void ContactListModel::contactChanged(int contact)
{
    // A contact can sit in several buckets in the groups view, so every row holding it is
    // signalled, and only FavoriteRole is announced.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].contact == contact)
            emit dataChanged(index(int(i)), index(int(i)), {FavoriteRole});
}

// ---- ContactPickModel

ContactPickModel::ContactPickModel(std::shared_ptr<const Book> book, QObject *parent)
    : QAbstractListModel(parent), m_book(std::move(book))
{
}

int ContactPickModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ContactPickModel::data(const QModelIndex &index, int role) const
{
    if (!m_book || index.row() < 0 || index.row() >= count())
        return {};
    // Row i is book contact i, so the picker shows the whole book unfiltered in the book's own
    // order.
    const Contact &c = m_book->at(index.row());
    switch (role) {
    case NameRole:
        return c.display();
    case PhoneRole:
        return c.phone();
    case CheckedRole:
        // Ticks are looked up by id, so contacts sharing an id show the same state, and one
        // without an id is never ticked.
        return c.id && m_ticked.contains(*c.id);
    case HasIdRole:
        return c.id.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> ContactPickModel::roleNames() const
{
    return {{NameRole, "name"}, {PhoneRole, "phone"}, {CheckedRole, "ticked"}, {HasIdRole, "hasId"}};
}

void ContactPickModel::setChecked(int row, bool checked)
{
    if (!m_book || row < 0 || row >= count())
        return;
    const Contact &c = m_book->at(row);
    // Rows without an id are ignored because the tick set can only hold ids.
    if (!c.id)
        return;
    const bool was = m_ticked.contains(*c.id);
    // Asking for the current state again emits nothing, so tickedChanged marks real changes only.
    if (was == checked)
        return;
    if (checked)
        m_ticked.insert(*c.id);
    else
        m_ticked.remove(*c.id);
    // Every row of that id shows the tick.
    for (int i = 0; i < count(); ++i)
        if (m_book->at(i).id == c.id)
            emit dataChanged(index(i), index(i), {CheckedRole});
    emit tickedChanged();
}

void ContactPickModel::toggle(int row)
{
    // The current tick is read through data(), so the flip works by id: toggling one of two rows
    // that share an id unticks both.
    if (row >= 0 && row < count())
        setChecked(row, !data(index(row), CheckedRole).toBool());
}
