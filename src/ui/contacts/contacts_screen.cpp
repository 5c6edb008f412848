/*
 * Drives the contacts screen: it fetches the book through the session, builds it on a worker
 * thread and swaps it in, then derives the shown rows from the tab, favourites filter, search
 * query and sort. Each view setter changes one field of View and calls redraw, which refills
 * m_rows. Row actions, the filters sheet and the More menu each start a coroutine that opens a
 * sheet, awaits it, and then rechecks through a QPointer and shown() that the screen is still
 * alive and current before touching state. Successful writes end in a fresh load. m_loadSeq lets
 * only the newest load apply, and m_bookSeq lets a late favourite rollback leave a newer book
 * alone.
 */
#include "ui/contacts/contacts_screen.h"

#include "core/detached.h"
#include "core/feedback.h"
#include "core/log.h"
#include "core/network/session_notifier.h"
#include "core/off_thread.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "ui/contacts/paste_import.h"

#include <QUrl>

using namespace contacts;

namespace {
// Only a real bool true counts: a string "true", the number 1 or an invalid QVariant all give
// false, so a sheet must close with a bool to confirm.
bool isTrue(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool && v.toBool();
}

// What the worker hands back: the finished book and the rows for the view captured before the
// build, so the UI thread can install both without a pass over the book.
struct Built
{
    std::shared_ptr<Book> book;
    ContactsScreenState::Shown shown;
};

// Large books and pastes are built and read on a worker thread; the rows of the view the screen
// shows are picked there too, so the hand-over does no pass over the book.
QCoro::Task<Built> buildBook(QByteArray reply, ContactsScreenState::View view)
{
    // The lambda owns the reply and the view it was given, so the worker reads nothing that the UI
    // thread may change meanwhile.
    return offThread([reply = std::move(reply), view = std::move(view)] {
        auto book = std::make_shared<Book>(Book::fromReply(reply));
        ContactsScreenState::Shown shown = ContactsScreenState::shownIn(*book, view);
        return Built{std::move(book), std::move(shown)};
    });
}

// Parses pasted text into recipients on a worker thread; the caller gives up its string to the
// lambda.
QCoro::Task<QList<Recipient>> readPaste(QString text)
{
    return offThread([text = std::move(text)] { return parsePaste(text); });
}
} // namespace

// Used when a view creates the screen: it takes the current provider scope and starts both
// requests at once.
ContactsScreenState::ContactsScreenState(QObject *parent) : ContactsScreenState(ProviderScope::current(), true, parent) {}

ContactsScreenState::ContactsScreenState(ProviderScope *scope, bool start, QObject *parent)
    : QObject(parent), m_scope(scope), m_book(std::make_shared<Book>())
{
    // m_book starts as an empty Book, so summary, tabs and idAt can dereference it before the
    // first load ends.
    m_rows.setBook(m_book);
    // With start false nothing is requested, and a caller drives load and resolveDial itself.
    if (start) {
        detach(load(), "contacts: load");
        detach(resolveDial(), "contacts: dial code");
    }
}

ContactsScreenState::~ContactsScreenState() = default;

void ContactsScreenState::detach(QCoro::Task<> task, const char *action)
{
    Detached(lcContacts(), action, this).start(std::move(task));
}

bool ContactsScreenState::shown() const
{
    // False once the scope is gone (the QPointer is cleared) or the router's current page is not
    // kRoute; each coroutine checks this after its awaits.
    return m_scope && RoutePage(m_scope->router(), QLatin1String(kRoute)).current();
}

void ContactsScreenState::toast(const QString &text) const
{
    if (shown())
        m_scope->feedback()->snack(text);
}

void ContactsScreenState::setLoading(bool loading, bool failed)
{
    // Both flags share loadingChanged, which is emitted only when at least one of them changes.
    if (loading == m_loading && failed == m_loadFailed)
        return;
    m_loading = loading;
    m_loadFailed = failed;
    emit loadingChanged();
}

void ContactsScreenState::reload()
{
    detach(load(), "contacts: load");
}

QCoro::Task<> ContactsScreenState::load()
{
    // After each co_await only self is used, since the screen may have been deleted while the
    // coroutine was suspended.
    QPointer<ContactsScreenState> self(this);
    if (!m_scope)
        co_return;
    // Each call takes a new number. With loads 3 and 4 in flight, reply 3 arriving last is dropped
    // because m_loadSeq is then 4.
    const quint64 seq = ++m_loadSeq;
    setLoading(true, false);
    // Decoding and building a large book take long: both run on a worker thread, and the
    // finished book is handed to the screen in one step.
    std::shared_ptr<Book> book;
    std::optional<Shown> shown;
    View picked;
    try {
        auto request = m_scope->session()->contactsReply();
        QByteArray data = co_await std::move(request);
        // Only the newest load speaks, and only to a screen still shown: a stale reply is not built.
        if (!self || seq != self->m_loadSeq || !self->shown())
            co_return;
        // The view at the moment the reply arrived; the worker picks its rows for this view.
        picked = self->view();
        auto building = buildBook(std::move(data), picked);
        Built built = co_await std::move(building);
        book = std::move(built.book);
        shown = std::move(built.shown);
    } catch (...) {
        logFailure(lcContacts(), "contacts: load"); // the screen shows its error view
    }
    // Checked again because the build also awaited: a newer load, or leaving the screen, during
    // the build discards this result.
    if (!self || seq != self->m_loadSeq || !self->shown())
        co_return;
    const bool failed = !book;
    // Rows picked for a view that has changed since are worked out again.
    const bool current = !failed && shown && picked == self->view();
    // A failed load installs an empty book instead of keeping the old one, and loadFailed is set
    // with it.
    self->setBook(failed ? std::make_shared<Book>() : std::move(book), current ? &*shown : nullptr);
    self->setLoading(false, failed);
}

QCoro::Task<> ContactsScreenState::resolveDial()
{
    QPointer<ContactsScreenState> self(this);
    if (!m_scope)
        co_return;
    QString dial;
    try {
        auto request = m_scope->session()->countryDial();
        dial = co_await std::move(request);
    } catch (...) {
        logFailure(lcContacts(), "contacts: dial code"); // "+" stays
        co_return;
    }
    if (!self || !self->shown())
        co_return;
    // Only a code starting with "+" and at least one more character replaces m_dial: "+44" is
    // taken, while "44" or "+" alone is ignored.
    if (dial.startsWith(QLatin1Char('+')) && dial.size() >= 2 && dial != self->m_dial) {
        self->m_dial = dial;
        emit self->dialChanged();
    }
}

void ContactsScreenState::setBook(std::shared_ptr<Book> book, const Shown *shown)
{
    // The old book is taken out before m_rows is pointed at the new one, so the model never reads
    // a book that is being released.
    std::shared_ptr<const Book> old = std::exchange(m_book, std::move(book));
    // Each swap gets a new number, which lets toggleFavorite see that its book was replaced while
    // its request ran.
    ++m_bookSeq;
    m_rows.setBook(m_book);
    freeOffThread(std::move(old)); // unless a dialog still holds it
    emit bookChanged();
    // Rows worked out with the book skip a second pass over it; otherwise they are picked again
    // for the current view.
    if (shown)
        redraw(*shown);
    else
        redraw();
}

ContactsScreenState::Shown ContactsScreenState::shownIn(const Book &book, const View &view)
{
    // The groups tab fills only the buckets, grouped by the query; every other tab fills only the
    // flat list. It reads only its arguments, so buildBook can call it on the worker thread.
    if (view.tab == Groups)
        return Shown{{}, groups(book, view.query)};
    return Shown{visible(book, view.tab, view.favoritesOnly, view.query, view.sort), {}};
}

void ContactsScreenState::redraw()
{
    redraw(shownIn(*m_book, view()));
}

void ContactsScreenState::redraw(const Shown &shown)
{
    // listChanged fires only when emptiness flips: a search narrowing 10 rows to 3 emits nothing,
    // narrowing them to 0 does.
    const bool wasEmpty = listEmpty();
    if (m_tab == Groups)
        m_rows.showGroups(shown.buckets);
    else
        m_rows.showFlat(shown.flat);
    if (wasEmpty != listEmpty())
        emit listChanged();
}

void ContactsScreenState::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    // m_search keeps the raw text and m_query its form from queryOf; an edit that leaves the query
    // the same emits searchChanged but skips the redraw.
    m_search = text;
    emit searchChanged();
    const QString q = queryOf(text);
    if (q == m_query)
        return;
    m_query = q;
    redraw();
}

void ContactsScreenState::setTabIndex(int tab)
{
    // Values outside All to Groups, and the current tab, are ignored.
    if (tab < All || tab > Groups || tab == m_tab)
        return;
    m_tab = tab;
    emit viewChanged();
    redraw();
}

void ContactsScreenState::setSort(SortOrder sort)
{
    // Any value other than SortByRecent, including an out-of-range int from QML, gives name order.
    const Sort s = sort == SortByRecent ? Sort::Recent : Sort::Name;
    if (s == m_sort)
        return;
    m_sort = s;
    emit viewChanged();
    redraw();
}

void ContactsScreenState::setFavoritesOnly(bool on)
{
    if (on == m_favoritesOnly)
        return;
    m_favoritesOnly = on;
    emit viewChanged();
    redraw();
}

QVariantList ContactsScreenState::summary() const
{
    // Rebuilt on each read from the current book; bookChanged makes the bindings read it again
    // after each setBook.
    auto row = [](const char *icon, const char *label, qsizetype value) {
        return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("value"), fmt(value)}};
    };
    return {row("contacts", "Total Contacts", m_book->size()),
            row("smartphone", "Phone Contacts (from device)", m_book->phoneCount()),
            row("upload", "Imported (CSV / import)", m_book->importedCount()),
            row("groups", "Contact Groups", m_book->groupNames().size())};
}

QVariantList ContactsScreenState::tabs() const
{
    auto tab = [](const char *label, qsizetype count) {
        return QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("count"), QString::number(count)}};
    };
    // Counts here are plain numbers, while summary passes them through fmt.
    return {tab("All", m_book->size()), tab("Phone", m_book->phoneCount()), tab("Imported", m_book->importedCount()),
            tab("Groups", m_book->groupNames().size())};
}

std::optional<qint64> ContactsScreenState::idAt(int contact) const
{
    // Returns nullopt for an index outside the book, and also for a contact with no id, because id
    // is itself optional.
    if (contact < 0 || contact >= m_book->size())
        return std::nullopt;
    return m_book->at(contact).id;
}

QString ContactsScreenState::call(int row) const
{
    // contactAt turns a model row into a book index; a negative result means there is no contact
    // to call.
    const int c = m_rows.contactAt(row);
    if (c < 0 || m_book->at(c).phoneView().isEmpty())
        return {};
    // The desktop has no dialler to hand this to.
    return QStringLiteral("tel:") + m_book->at(c).phone();
}

QString ContactsScreenState::message(int row) const
{
    const int c = m_rows.contactAt(row);
    if (c < 0 || m_book->at(c).phoneView().isEmpty())
        return {};
    // Same checks as call: no contact or an empty phone gives "".
    return QStringLiteral("sms:") + m_book->at(c).phone();
}

void ContactsScreenState::rowAction(int row, RowAction action)
{
    // Row positions are turned into book indices before any task starts, since each redraw changes
    // the rows.
    const int c = m_rows.contactAt(row);
    if (c < 0)
        return;
    if (action == EditContact)
        Detached(lcContacts(), "contacts: edit dialog", this).start(&ContactsScreenState::contactDialog, std::optional<int>(c));
    else if (action == ToggleFavorite)
        Detached(lcContacts(), "contacts: favourite", this).start(&ContactsScreenState::toggleFavorite, c);
    else if (action == DeleteContact)
        Detached(lcContacts(), "contacts: delete", this).start(&ContactsScreenState::removeSteps, c); // a failure leaves it in place, silently
}

QCoro::Task<> ContactsScreenState::toggleFavorite(int contact)
{
    QPointer<ContactsScreenState> self(this);
    const auto id = idAt(contact);
    if (!id || !m_scope)
        co_return;
    // The change is applied before the request so the star flips at once; old is kept for the
    // rollback.
    const bool old = m_book->at(contact).favorite;
    const bool now = !old;
    const quint64 bookSeq = m_bookSeq;
    m_book->setFavorite(contact, now);
    // With the favourites filter on a flat tab the row may have to appear or vanish, so the list
    // is rebuilt; otherwise only that row is refreshed.
    if (m_favoritesOnly && m_tab != Groups)
        redraw();
    else
        m_rows.contactChanged(contact);
    bool ok = true;
    try {
        auto request = m_scope->session()->setContactFavorite(*id, now);
        co_await std::move(request);
    } catch (...) {
        logFailure(lcContacts(), "contacts: favourite"); // the old value goes back
        ok = false;
    }
    // A reload in between brought the server's copy; that one stands.
    if (ok || !self || !self->shown() || self->m_bookSeq != bookSeq)
        co_return;
    // The rollback refreshes the rows the same way as the change did.
    self->m_book->setFavorite(contact, old);
    if (self->m_favoritesOnly && self->m_tab != Groups)
        self->redraw();
    else
        self->m_rows.contactChanged(contact);
}

QCoro::Task<> ContactsScreenState::remove(int contact)
{
    // The same steps as the row menu's delete, but returned for the caller to await.
    return Detached(lcContacts(), "contacts: delete", this).task(&ContactsScreenState::removeSteps, contact);
}

QCoro::Task<> ContactsScreenState::removeSteps(int contact)
{
    QPointer<ContactsScreenState> self(this);
    const auto id = idAt(contact);
    if (!id || !m_scope)
        co_return;
    // A throw here ends the coroutine before the reload, so the contact stays on screen.
    auto request = m_scope->session()->deleteContact(*id);
    co_await std::move(request);
    if (self && self->shown())
        self->detach(self->load(), "contacts: load");
}

void ContactsScreenState::showFilters()
{
    Detached(lcContacts(), "contacts: filters", this).start(&ContactsScreenState::showFiltersAsync);
}

QCoro::Task<> ContactsScreenState::showFiltersAsync()
{
    QPointer<ContactsScreenState> self(this);
    if (!m_scope)
        co_return;
    // The sheet opens with the current choices; only keys present in the returned map are applied,
    // and a non-map result gives an empty map that changes nothing.
    const QVariantMap props{{QStringLiteral("sort"), sort()}, {QStringLiteral("favoritesOnly"), m_favoritesOnly}};
    auto shownSheet = m_scope->sheets()->show(Sheets::Sheet::ContactFilters, props);
    const QVariant result = co_await std::move(shownSheet);
    if (!self || !self->shown())
        co_return;
    const QVariantMap choice = result.toMap();
    if (choice.contains(QStringLiteral("sort")))
        self->setSort(SortOrder(choice.value(QStringLiteral("sort")).toInt()));
    if (choice.contains(QStringLiteral("favoritesOnly")))
        self->setFavoritesOnly(choice.value(QStringLiteral("favoritesOnly")).toBool());
}

void ContactsScreenState::openAdd()
{
    // An empty optional means a new contact rather than an edit.
    Detached(lcContacts(), "contacts: add dialog", this).start(&ContactsScreenState::contactDialog, std::optional<int>());
}

void ContactsScreenState::menu(MenuChoice choice)
{
    // The two import choices differ only in the source passed on: "device" or "import".
    if (choice == ImportFromPhone)
        Detached(lcContacts(), "contacts: import dialog", this).start(&ContactsScreenState::importDialog, QStringLiteral("device"));
    else if (choice == ImportCsv)
        Detached(lcContacts(), "contacts: import dialog", this).start(&ContactsScreenState::importDialog, QStringLiteral("import"));
    else if (choice == CreateGroup)
        Detached(lcContacts(), "contacts: group dialog", this).start(&ContactsScreenState::createGroupDialog);
    else if (choice == MergeDuplicates)
        findDuplicates(); // the runner itself
}

QCoro::Task<> ContactsScreenState::contactDialog(std::optional<int> contact)
{
    QPointer<ContactsScreenState> self(this);
    if (!m_scope)
        co_return;
    // An index outside the book opens nothing.
    if (contact && (*contact < 0 || *contact >= m_book->size()))
        co_return;
    auto *form = new ContactDialogState(this, contact ? &m_book->at(*contact) : nullptr, this);
    // A save that succeeds reloads, even when the dialog was dismissed while it ran.
    connect(form, &ContactDialogState::saved, this, [this] {
        if (shown())
            detach(load(), "contacts: load");
    });
    QPointer<ContactDialogState> formGuard(form);
    auto shownSheet = m_scope->sheets()->show(Sheets::Sheet::ContactDialog,
                                              {{QStringLiteral("form"), QVariant::fromValue<QObject *>(form)}});
    const QVariant result = co_await std::move(shownSheet);
    // While a save still runs, the form is kept until savingChanged fires, so the save's reply
    // still finds its object and its saved signal can reload.
    if (formGuard) {
        if (!formGuard->saving())
            formGuard->deleteLater();
        else
            connect(formGuard.data(), &ContactDialogState::savingChanged, formGuard.data(), &QObject::deleteLater);
    }
    if (!self || !self->shown())
        co_return;
    // The string "import" as the dialog's result goes straight on to the phone import.
    if (result.toString() == QLatin1String("import"))
        co_await self->importDialog(QStringLiteral("device"));
}

QCoro::Task<> ContactsScreenState::importDialog(QString source)
{
    QPointer<ContactsScreenState> self(this);
    if (!m_scope)
        co_return;
    const bool phone = source == QLatin1String("device");
    // Holds a long paste, which the dialog's text area would take gigabytes to show.
    QPointer<PasteImportState> paste(new PasteImportState(this));
    const QVariantMap props{
        {QStringLiteral("title"), phone ? QStringLiteral("Import from phone book") : QStringLiteral("Import CSV")},
        {QStringLiteral("subtitle"),
         phone ? QStringLiteral("Paste numbers from your phone book") : QStringLiteral("Paste rows from your CSV")},
        {QStringLiteral("hint"), phone ? QStringLiteral("Paste numbers (or \"Name, +123…\") — one per line.")
                                       : QStringLiteral("Paste CSV rows as \"Name, +123…\" — one per line.")},
        {QStringLiteral("icon"), phone ? QStringLiteral("phone") : QStringLiteral("upload")},
        {QStringLiteral("form"), QVariant::fromValue<QObject *>(paste.data())}};
    auto shownSheet = m_scope->sheets()->show(Sheets::Sheet::ContactImport, props);
    const QVariant result = co_await std::move(shownSheet);
    QString text;
    // A short paste closes the sheet with the text as a QString; a held paste closes it with the
    // PasteImportState itself, whose text is taken out. Any other result cancels.
    bool import = result.typeId() == QMetaType::QString;
    if (import)
        text = result.toString();
    if (paste) {
        if (!import && result.value<QObject *>() == paste.data()) {
            text = paste->takeText();
            import = true;
        }
        // Freed either way, after any held text has been moved out.
        paste->deleteLater();
    }
    if (!self || !self->shown() || !import)
        co_return;
    co_await self->importText(std::move(text), source);
}

QCoro::Task<> ContactsScreenState::importText(QString text, QString source)
{
    QPointer<ContactsScreenState> self(this);
    // A pasted 10 MB phone book takes a while to read: it is read on a worker thread.
    auto parsing = readPaste(std::move(text));
    const QList<Recipient> entries = co_await std::move(parsing);
    if (!self)
        co_return;
    if (entries.isEmpty()) {
        toast(QStringLiteral("No valid numbers found."));
        co_return;
    }
    // A failed import request shows a toast, not just a log line.
    auto importing = Detached(lcContacts(), "contacts: import", this)
                         .fails([this](const ApiError *) { toast(QStringLiteral("Import failed.")); })
                         .task(&ContactsScreenState::importSteps, entries, std::move(source));
    co_await std::move(importing);
}

QCoro::Task<> ContactsScreenState::importSteps(QList<Recipient> entries, QString source)
{
    QPointer<ContactsScreenState> self(this);
    if (!m_scope)
        co_return;
    auto request = m_scope->session()->importContacts(entries, source);
    const qint64 created = co_await std::move(request);
    if (!self || !self->shown())
        co_return;
    // The reload goes first so the new contacts and counts appear with the toast.
    self->detach(self->load(), "contacts: load");
    self->toast(QStringLiteral("Imported ") + QString::number(created) + QStringLiteral(" contact(s)."));
}

QCoro::Task<> ContactsScreenState::createGroupDialog()
{
    QPointer<ContactsScreenState> self(this);
    // m_grouping blocks a second group while one is still being tagged.
    if (!m_scope || m_grouping)
        co_return;
    auto *form = new GroupFormState(m_book, this);
    QPointer<GroupFormState> formGuard(form);
    auto shownSheet = m_scope->sheets()->show(Sheets::Sheet::CreateGroup,
                                              {{QStringLiteral("form"), QVariant::fromValue<QObject *>(form)}});
    const QVariant result = co_await std::move(shownSheet);
    QString name;
    QSet<qint64> ticked;
    // Read before deleteLater; if the form is already gone, name and ticked stay empty and
    // createGroup answers with its toast.
    if (formGuard) {
        name = formGuard->name();
        ticked = formGuard->contacts()->ticked();
        formGuard->deleteLater();
    }
    if (!self || !self->shown() || !isTrue(result))
        co_return;
    co_await self->createGroup(name, ticked);
}

QCoro::Task<> ContactsScreenState::createGroup(QString name, QSet<qint64> ticked)
{
    QPointer<ContactsScreenState> self(this);
    const QString group = name.trimmed();
    if (group.isEmpty()) {
        toast(QStringLiteral("Enter a group name."));
        co_return;
    }
    if (ticked.isEmpty()) {
        toast(QStringLiteral("Pick at least one contact."));
        co_return;
    }
    if (!m_scope || m_grouping)
        co_return;
    m_grouping = true;
    // The ticked contacts of the book as it stands now, in the server's order.
    std::vector<std::pair<qint64, QStringList>> work;
    // A group is a tag: each ticked contact still in the book gets its tags with the group added,
    // in book order; ticked ids no longer in the book are skipped.
    for (const Contact &c : m_book->contacts())
        if (c.id && ticked.contains(*c.id))
            work.emplace_back(*c.id, tagsWithGroup(c.tags, group));
    // Held by QPointer because the loop spans many awaits; the loop stops if the session goes
    // away.
    QPointer<SessionNotifier> session = m_scope->session();
    qint64 tagged = 0;
    // Requests go one at a time; with 5 ticked and 1 failing, tagged ends at 4 and the toast says
    // 4.
    for (const auto &[id, tags] : work) {
        if (!session)
            break;
        try {
            auto request = session->setContactTags(id, tags);
            co_await std::move(request);
            ++tagged;
        } catch (...) {
            logFailure(lcContacts(), "contacts: tag a contact"); // not counted; the next one follows
        }
    }
    if (!self)
        co_return;
    // Cleared even when the screen is no longer shown, so a later group can start.
    self->m_grouping = false;
    if (!self->shown())
        co_return;
    if (tagged == 0) {
        // Nobody was tagged: no group exists, and the book is as it was.
        self->toast(QStringLiteral("Could not save contact"));
        co_return;
    }
    self->detach(self->load(), "contacts: load");
    self->toast(QStringLiteral("Group \"") + group + QStringLiteral("\" created with ") + QString::number(tagged) +
                QStringLiteral(" contact(s)."));
}

QCoro::Task<> ContactsScreenState::findDuplicates()
{
    // The deduping getter and setter are handed to busy, and a failed request turns into a toast.
    return Detached(lcContacts(), "contacts: duplicates", this)
        .busy(&ContactsScreenState::deduping, &ContactsScreenState::setDeduping)
        .fails([this](const ApiError *) { toast(QStringLiteral("Could not check duplicates.")); })
        .task(&ContactsScreenState::duplicatesSteps);
}

QCoro::Task<> ContactsScreenState::duplicatesSteps()
{
    QPointer<ContactsScreenState> self(this);
    if (!m_scope)
        co_return;
    // Three steps, each followed by the liveness check: count the duplicates, ask, then merge.
    auto counting = m_scope->session()->contactDuplicates();
    const qint64 count = co_await std::move(counting);
    if (!self || !self->shown())
        co_return;
    if (count == 0) {
        self->toast(QStringLiteral("No duplicate contacts found 🎉"));
        co_return;
    }
    const QVariantMap props{{QStringLiteral("question"), mergeQuestion(count)}};
    auto ask = self->m_scope->sheets()->show(Sheets::Sheet::MergeDuplicates, props);
    const QVariant answer = co_await std::move(ask);
    // Only a bool true from the sheet merges.
    if (!self || !self->shown() || !isTrue(answer))
        co_return;
    auto merging = self->m_scope->session()->dedupeContacts();
    const QJsonValue merged = co_await std::move(merging);
    if (!self || !self->shown())
        co_return;
    // The reload shows the merged book; the toast text comes from the merge reply.
    self->detach(self->load(), "contacts: load");
    self->toast(mergedMessage(merged));
}
