#pragma once

#include "core/detached.h"
#include "core/in_place_rows.h"
#include "core/network/session_notifier.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>
#include <memory>
#include <optional>
#include <vector>

class ProviderScope;
class Sheets;

// The contact selection sheet. `source` is "saved" (the service's contacts) or "device" (the
// address book, after an explainer and the permission request). Completes with the ticked
// contacts in the order they were ticked, or nothing when dismissed. Device picks are saved
// to the service as contacts before it completes. `sheets` defaults to the current scope's.
QCoro::Task<std::optional<QList<Recipient>>> showContactPicker(QString source, Sheets *sheets = nullptr);
// The sheet's answer (a list of {name, phone}) as recipients; nothing when it is not a list.
std::optional<QList<Recipient>> recipientsFromAnswer(const QVariant &answer);

// The loaded entries with their search keys worked out once: the lower-cased names and the
// phones, each laid end to end, so a keystroke is two searches however long the list.
class RecipientSearch
{
public:
    RecipientSearch() = default;
    explicit RecipientSearch(QList<Recipient> all);

    const QList<Recipient> &all() const { return m_all; }
    // The entries whose lower-cased name or whose phone contains `query` (already trimmed and
    // lower-cased), in load order; every entry for an empty query.
    std::vector<int> matching(const QString &query) const;

private:
    QList<Recipient> m_all;
    QString m_names, m_phones; // each entry ended by a NUL
    std::vector<int> m_nameStart, m_phoneStart;
};

class ContactPickerSheetState;

// The sheet's filtered rows, as indices into the loaded entries. A tick changes only the rows
// of that phone, and a new search redraws the rows in place, so the list keeps its row items;
// a new load resets it.
class ContactPickerRows : public InPlaceListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { NameRole = Qt::UserRole + 1, PhoneRole, TitleRole, TickedRole };
    explicit ContactPickerRows(ContactPickerSheetState *sheet);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The entry shown at `row`; nullptr out of range.
    const Recipient *at(int row) const;
    const std::vector<int> &shown() const { return m_shown; }
    // New entries: every row is new.
    void reset(std::shared_ptr<const RecipientSearch> all, std::vector<int> shown);
    // A new search over the same entries.
    void show(std::vector<int> shown);
    void tickChanged(const QString &phone);

private:
    ContactPickerSheetState *m_sheet;
    std::shared_ptr<const RecipientSearch> m_all = std::make_shared<RecipientSearch>();
    std::vector<int> m_shown;
};

class ContactPickerSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    // The filtered entries, roles name, phone, title, ticked.
    Q_PROPERTY(ContactPickerRows *rows READ rows CONSTANT)
    Q_PROPERTY(int pickedCount READ pickedCount NOTIFY picksChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY picksChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    // "" when there is none; else the text shown in place of an empty list.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // What the body shows without rows: the error, or "No contacts found.".
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)

public:
    explicit ContactPickerSheetState(QObject *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &s);
    QString search() const { return m_search; }
    void setSearch(const QString &s);
    ContactPickerRows *rows() { return &m_rows; }
    QList<Recipient> filtered() const;
    int pickedCount() const { return int(m_pickedOrder.size()); }
    bool ticked(const QString &phone) const { return m_pickedName.contains(phone); }
    QString buttonLabel() const;
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString emptyText() const;
    QList<Recipient> picks() const;

    Q_INVOKABLE void start() { load(); }
    // A row's checkbox, by its index in `rows`.
    Q_INVOKABLE void toggle(int index);
    Q_INVOKABLE void confirm() { Detached(lcWidgets(), "confirm", this).start(&ContactPickerSheetState::confirmAsync); }

    QCoro::Task<> load();
    QCoro::Task<> confirmAsync();

signals:
    void sourceChanged();
    void searchChanged();
    void picksChanged();
    void stateChanged();
    // Close the sheet with these entries ({name, phone}).
    void finished(const QVariantList &picks);

private:
    QCoro::Task<> loadSteps();
    void show(std::shared_ptr<const RecipientSearch> search);
    QCoro::Task<QList<Recipient>> deviceContacts();
    QCoro::Task<bool> primeContactsPermission();

    ProviderScope *m_scope;
    QString m_source = QStringLiteral("saved");
    QString m_search;
    std::shared_ptr<const RecipientSearch> m_all = std::make_shared<RecipientSearch>();
    ContactPickerRows m_rows{this};
    QStringList m_pickedOrder;           // phones, in the order ticked
    QHash<QString, QString> m_pickedName; // phone -> name
    bool m_loading = true;
    bool m_busy = false;
    QString m_error;
};
