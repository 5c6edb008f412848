#pragma once

#include "ui/contacts/contact_list_model.h"
#include "ui/contacts/contacts_logic.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>
#include <memory>
#include <optional>

class ProviderScope;
class ContactsScreenState;

// The add and edit dialog's values while it is open, and its save.
class ContactDialogState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString phone MEMBER m_phone NOTIFY changed)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY changed)
    Q_PROPERTY(QString company MEMBER m_company NOTIFY changed)
    Q_PROPERTY(QString notes MEMBER m_notes NOTIFY changed)
    Q_PROPERTY(QString group READ group NOTIFY groupChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    ContactDialogState(ContactsScreenState *screen, const contacts::Contact *contact, QObject *parent = nullptr);

    bool editing() const { return m_id.has_value() || m_editing; }
    QString group() const { return m_group; }
    bool saving() const { return m_saving; }
    contacts::ContactForm form() const;
    void setForm(const contacts::ContactForm &form);

    // The save button: the checks, then the request; closes with true on success.
    Q_INVOKABLE void save();
    QCoro::Task<> saveAsync();
    // The "Contact Group" box: the tag chooser; "" clears the group, nothing keeps it.
    Q_INVOKABLE void pickGroup();
    QCoro::Task<> pickGroupAsync();
    // The result of the chooser as the dialog takes it.
    void takeGroup(const QVariant &chosen);

signals:
    void changed();
    void groupChanged();
    void savingChanged();
    // The dialog closes with this result (true after a save).
    void closeRequested(const QVariant &result);
    void saved();

private:
    QCoro::Task<> saveSteps();
    void setSaving(bool on);

    QPointer<ContactsScreenState> m_screen;
    std::optional<qint64> m_id;
    bool m_editing = false;
    QString m_name, m_phone, m_email, m_company, m_notes, m_group;
    bool m_saving = false;
};

// The "Create group" dialog's values: the name and the ticked contacts.
class GroupFormState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(ContactPickModel *contacts READ contacts CONSTANT)

public:
    GroupFormState(std::shared_ptr<const contacts::Book> book, QObject *parent = nullptr);
    ContactPickModel *contacts() { return &m_contacts; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

signals:
    void nameChanged();

private:
    QString m_name;
    ContactPickModel m_contacts;
};

// The contacts screen: the loaded book, the tab, sort, favourites and search, the rows shown,
// the row actions and the dialogs of the "More" menu.
class ContactsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadingChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY viewChanged)
    Q_PROPERTY(SortOrder sort READ sort WRITE setSort NOTIFY viewChanged)
    Q_PROPERTY(bool favoritesOnly READ favoritesOnly WRITE setFavoritesOnly NOTIFY viewChanged)
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY viewChanged)
    Q_PROPERTY(QString dial READ dial NOTIFY dialChanged)
    Q_PROPERTY(QVariantList summary READ summary NOTIFY bookChanged)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY bookChanged)
    Q_PROPERTY(QStringList groupNames READ groupNames NOTIFY bookChanged)
    Q_PROPERTY(ContactListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY listChanged)
    Q_PROPERTY(bool groupsView READ groupsView NOTIFY viewChanged)

public:
    // The filters sheet's order, a row menu's items, the "More" menu's items.
    enum SortOrder { SortByName, SortByRecent };
    Q_ENUM(SortOrder)
    enum RowAction { EditContact, ToggleFavorite, DeleteContact };
    Q_ENUM(RowAction)
    enum MenuChoice { ImportFromPhone, ImportCsv, CreateGroup, MergeDuplicates };
    Q_ENUM(MenuChoice)

    static constexpr const char *kRoute = "/contacts";

    // Screens made by a view start their two requests at once; tests may hold them back.
    explicit ContactsScreenState(QObject *parent = nullptr);
    ContactsScreenState(ProviderScope *scope, bool start, QObject *parent = nullptr);
    ~ContactsScreenState() override;

    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    int tabIndex() const { return m_tab; }
    void setTabIndex(int tab);
    SortOrder sort() const { return m_sort == contacts::Sort::Recent ? SortByRecent : SortByName; }
    void setSort(SortOrder sort);
    bool favoritesOnly() const { return m_favoritesOnly; }
    void setFavoritesOnly(bool on);
    bool filtersActive() const { return m_favoritesOnly || m_sort != contacts::Sort::Name; }
    QString dial() const { return m_dial; }
    QVariantList summary() const;
    QVariantList tabs() const;
    QStringList groupNames() const { return m_book->groupNames(); }
    ContactListModel *rows() { return &m_rows; }
    bool listEmpty() const { return m_rows.count() == 0; }
    bool groupsView() const { return m_tab == contacts::Groups; }

    const contacts::Book &book() const { return *m_book; }
    std::shared_ptr<const contacts::Book> bookRef() const { return m_book; }
    ProviderScope *scope() const { return m_scope; }

    // The book's load and the dial code of the user's country.
    Q_INVOKABLE void reload();
    QCoro::Task<> load();
    QCoro::Task<> resolveDial();

    // Row actions by the row of `rows`.
    Q_INVOKABLE QString call(int row) const;    // "tel:…", or "" without a phone; opens nothing
    Q_INVOKABLE QString message(int row) const; // "sms:…"
    Q_INVOKABLE void rowAction(int row, ContactsScreenState::RowAction action);
    QCoro::Task<> toggleFavorite(int contact);
    QCoro::Task<> remove(int contact);
    QCoro::Task<> removeSteps(int contact);

    // The filters sheet, the add button, the "More" menu.
    Q_INVOKABLE void showFilters();
    QCoro::Task<> showFiltersAsync();
    Q_INVOKABLE void openAdd();
    Q_INVOKABLE void menu(ContactsScreenState::MenuChoice choice);
    QCoro::Task<> contactDialog(std::optional<int> contact);
    QCoro::Task<> importDialog(QString source); // "device" or "import"
    QCoro::Task<> createGroupDialog();
    QCoro::Task<> findDuplicates();
    // Each step of the import and the group creation, after its dialog closed.
    QCoro::Task<> importText(QString text, QString source);
    QCoro::Task<> createGroup(QString name, QSet<qint64> ticked);

    // A snack message while the screen is shown.
    void toast(const QString &text) const;
    // Alive and still the current route.
    bool shown() const;

signals:
    void loadingChanged();
    void searchChanged();
    void viewChanged();
    void dialChanged();
    void bookChanged();
    void listChanged();

public:
    // What picks the rows out of a book: the tab, the favourites, the query and the sort.
    struct View
    {
        int tab = contacts::All;
        bool favoritesOnly = false;
        QString query;
        contacts::Sort sort = contacts::Sort::Name;
        bool operator==(const View &) const = default;
    };
    // The rows a view shows: the flat list, or in the groups view the buckets.
    struct Shown
    {
        std::vector<int> flat;
        std::vector<contacts::Bucket> buckets;
    };
    static Shown shownIn(const contacts::Book &book, const View &view);

private:
    QCoro::Task<> importSteps(QList<Recipient> entries, QString source);
    QCoro::Task<> duplicatesSteps();
    bool deduping() const { return m_deduping; }
    void setDeduping(bool on) { m_deduping = on; }
    View view() const { return View{m_tab, m_favoritesOnly, m_query, m_sort}; }
    void redraw();
    void redraw(const Shown &shown);
    // `shown`, when given, holds the rows of the current view, worked out with the book.
    void setBook(std::shared_ptr<contacts::Book> book, const Shown *shown = nullptr);
    void setLoading(bool loading, bool failed);
    // Starts a coroutine of this screen nobody awaits; what it still throws is logged.
    void detach(QCoro::Task<> task, const char *action);
    std::optional<qint64> idAt(int contact) const;

    QPointer<ProviderScope> m_scope;
    std::shared_ptr<contacts::Book> m_book;
    ContactListModel m_rows;
    QString m_search;
    QString m_query;
    int m_tab = contacts::All;
    contacts::Sort m_sort = contacts::Sort::Name;
    bool m_favoritesOnly = false;
    bool m_loading = true;
    bool m_loadFailed = false;
    QString m_dial = QStringLiteral("+");
    quint64 m_loadSeq = 0;   // the newest load; older replies are dropped
    quint64 m_bookSeq = 0;   // bumped by every new book
    bool m_grouping = false;
    bool m_deduping = false;
};
