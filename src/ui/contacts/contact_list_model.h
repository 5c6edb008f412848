#pragma once

#include "core/in_place_rows.h"
#include "ui/contacts/contacts_logic.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QSet>
#include <memory>

// The rows the contacts list shows, over the loaded book: contact rows (the flat list) or, in
// the groups view, bucket headers each followed by their contact rows. Views create rows lazily.
class ContactListModel : public InPlaceListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "row" or "header"
        NameRole,
        PhoneRole,
        FavoriteRole,
        ConsentToneRole, // tone::Tone of the consent dot
        SourceLabelRole,
        SourceToneRole,
        DividerRole,  // a thin line under the row
        HasIdRole,    // the record has an integer id: its actions can reach the server
        TagRole,      // headers: the bucket's tag
        TagToneRole,
        CountTextRole // headers: "3 contacts"
    };

    struct Entry
    {
        int contact = -1; // index into the book; -1 for a header
        int bucket = -1;  // headers: index into Book::bucketNames()
        int members = 0;  // headers: the bucket's size
        bool divider = false;
    };

    explicit ContactListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_entries.size()); }

    void setBook(std::shared_ptr<const contacts::Book> book);
    void showFlat(const std::vector<int> &visible);
    void showGroups(const std::vector<contacts::Bucket> &buckets);
    // The contact at `row`, -1 for a header or a row out of range.
    int contactAt(int row) const;
    // A contact's record changed in place: its rows redraw.
    void contactChanged(int contact);

    const std::vector<Entry> &entries() const { return m_entries; }

signals:
    void countChanged();
    // The rows were worked out again (a filter, a tab, a new book), whether or not they changed.
    void replaced();

private:
    void replace(std::vector<Entry> entries);

    std::shared_ptr<const contacts::Book> m_book;
    std::vector<Entry> m_entries;
};

// The contacts of the "Create group" dialog: all loaded contacts in the server's order, each
// with its tick. Ticks are held by contact id.
class ContactPickModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(int tickedCount READ tickedCount NOTIFY tickedChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, PhoneRole, CheckedRole, HasIdRole };

    explicit ContactPickModel(std::shared_ptr<const contacts::Book> book, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return m_book ? int(m_book->size()) : 0; }
    int tickedCount() const { return int(m_ticked.size()); }

    Q_INVOKABLE void setChecked(int row, bool checked);
    Q_INVOKABLE void toggle(int row);
    const QSet<qint64> &ticked() const { return m_ticked; }

signals:
    void tickedChanged();

private:
    std::shared_ptr<const contacts::Book> m_book;
    QSet<qint64> m_ticked;
};
