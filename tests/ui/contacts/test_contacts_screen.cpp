// The contacts screen's state against the service double: loading, the row actions, the
// dialogs' checks and requests, import, group creation and the duplicate merge.
#include "ui/contacts/contacts_screen.h"

#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using Reply = ServiceDouble::Reply;

namespace {
QJsonObject rec(qint64 id, const QString &name, const QString &phone, const QString &source = "manual",
                QStringList tags = {}, bool favorite = false)
{
    return QJsonObject{{"id", id},          {"name", name},         {"phone", phone},
                       {"source", source},  {"tags", QJsonArray::fromStringList(tags)},
                       {"favorite", favorite}, {"email", "e" + QString::number(id) + "@x.io"},
                       {"company", "Co"},   {"notes", "n"}};
}

// Wraps records under "data", the shape the contacts list reply takes. The load tests show that a
// reply whose "data" is absent, null or an object fails the load.
QJsonObject book(const QJsonArray &items)
{
    return QJsonObject{{"data", items}};
}

// Ann is the only "device" record, Ben the only "import" one and Ann the only favourite. The
// distinct tags are Leads, Team, VIP and x. This gives the summary 3, 1, 1, 4 and the tab counts
// that the first test checks.
QJsonArray three()
{
    return QJsonArray{rec(1, "Ann Lee", "+15550001", "device", {"Team"}, true),
                      rec(2, "Ben Ode", "+15550002", "import", {"Leads", "VIP", "x"}),
                      rec(3, "Cy Moe", "+15550003", "manual", {"x"})};
}

// Ties in name and id, a nameless record, one without an id, a tag listed twice.
QJsonArray mixedBook()
{
    // The record is built with id 0 and then loses the key entirely, so it has no id at all rather
    // than a zero one. The recent sort places it last.
    QJsonObject noId = rec(0, "bea", "+15550009", "import", {"VIP"});
    noId.remove("id");
    return QJsonArray{rec(5, "Bea", "+15550005", "import", {"Leads", "VIP"}, true),
                      rec(2, "  ", "+15550002", "device", {"x", "x"}),
                      rec(7, "ann", "+15550007", "device", {}, true),
                      noId,
                      rec(7, "Bea", "+15550017", "manual", {"Leads"}),
                      rec(3, "Ann", "+15550003", "import", {"ungrouped"})};
}

// Renders the visible list as one string per row. A header (contactAt below zero) becomes "# "
// plus its tag; a contact row becomes its phone. Phones are unique in mixedBook, so the strings
// identify the rows.
QStringList shownRows(ContactsScreenState &s)
{
    QStringList shown;
    for (int r = 0; r < s.rows()->count(); ++r) {
        const QModelIndex at = s.rows()->index(r);
        shown << (s.rows()->contactAt(r) < 0 ? "# " + at.data(ContactListModel::TagRole).toString()
                                             : at.data(ContactListModel::PhoneRole).toString());
    }
    return shown;
}

// Requests are compared as raw bytes, so expected bodies must match the serializer's key order and
// spacing exactly.
QByteArray body(const ServiceDouble::Request &r)
{
    return r.body;
}

// A signed-in user on "/contacts" with a screen whose first load has answered.
struct Fixture
{
    // Declared before the screen state, so it is destroyed after it; the state is built on this
    // scope's objects.
    TestScope t;
    std::unique_ptr<ContactsScreenState> s;

    // The route is set to "/contacts" before the state is made, because replies for a screen that
    // is no longer shown are not applied. Both replies are registered before the first load, and
    // syncAwait blocks until that load has answered.
    explicit Fixture(const QJsonArray &items = three())
    {
        t.signIn();
        t.scope->router()->go(QStringLiteral("/contacts"));
        t.service.onJson("GET", "/contacts", book(items));
        // Every test that needs a prefilled phone, such as an add form or an edit of a phoneless
        // record, sees "+234" from this reply.
        t.service.onJson("GET", "/geo/country", QJsonObject{{"dial", "+234"}});
        s = std::make_unique<ContactsScreenState>(t.scope.get(), false);
        syncAwait(s->load());
    }
    QStringList snacks() const { return t.snacks(); }
    // Counts list fetches so far; a test records this value first and then checks for exactly one
    // more fetch, or none.
    int gets() const { return int(t.service.requestsTo("GET", "/contacts").size()); }
    // Maps a contact id to its displayed row, skipping headers (contactAt is negative for them).
    // It returns -1 when the contact is filtered out or absent.
    int rowOf(qint64 id) const
    {
        for (int r = 0; r < s->rows()->count(); ++r) {
            const int c = s->rows()->contactAt(r);
            if (c >= 0 && s->book().at(c).id == id)
                return r;
        }
        return -1;
    }
    // Maps an id to its position in the loaded book. That position is what toggleFavorite, remove
    // and the edit dialog take, unlike call and message, which take a displayed row.
    int indexOf(qint64 id) const
    {
        for (int i = 0; i < s->book().size(); ++i)
            if (s->book().at(i).id == id)
                return i;
        return -1;
    }
};
} // namespace

// Each slot builds its own Fixture, so no service replies, route or screen state carry over
// between tests.
class ContactsScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsTheBookWithTheToken()
    {
        Fixture f;
        QVERIFY(!f.s->loading());
        QVERIFY(!f.s->loadFailed());
        QCOMPARE(f.s->book().size(), 3);
        // The bearer token is the one the signed-in scope holds; the check is made on the last
        // request sent, which is the first list fetch.
        QCOMPARE(f.t.service.last().header("authorization"), QByteArray("Bearer tok-1"));
        QStringList values;
        for (const QVariant &v : f.s->summary())
            values << v.toMap().value("value").toString();
        QCOMPARE(values, (QStringList{"3", "1", "1", "4"}));
        QStringList tabs;
        for (const QVariant &v : f.s->tabs())
            tabs << v.toMap().value("label").toString() + "=" + v.toMap().value("count").toString();
        QCOMPARE(tabs, (QStringList{"All=3", "Phone=1", "Imported=1", "Groups=4"}));
        QCOMPARE(f.s->groupNames(), (QStringList{"Leads", "Team", "VIP", "x"}));
        QCOMPARE(f.s->rows()->count(), 3);

        // The counts ignore the search; the rows follow it.
        f.s->setSearch("ann");
        // Only "Ann Lee" contains "ann", case-insensitively, so one row remains while the summary
        // still reports the whole book.
        QCOMPARE(f.s->rows()->count(), 1);
        QCOMPARE(f.s->summary().first().toMap().value("value").toString(), QStringLiteral("3"));

        // Groups view: a header per bucket, then its rows; the favourites filter plays no part.
        f.s->setSearch("");
        f.s->setFavoritesOnly(true);
        // With favourites only, the list view keeps just Ann.
        QCOMPARE(f.s->rows()->count(), 1);
        f.s->setTabIndex(3);
        // Groups view: four headers plus five member rows, namely Leads: Ben; Team: Ann; VIP: Ben;
        // x: Ben and Cy. Ann is the only favourite, yet all five show.
        QCOMPARE(f.s->rows()->count(), 4 + 5);
        // Rows in order: Leads header, Ben, Team header, Ann, VIP header, Ben, x header (row 6,
        // with two members), Ben, Cy (row 8).
        QCOMPARE(f.s->rows()->data(f.s->rows()->index(0), ContactListModel::TagRole).toString(), QStringLiteral("Leads"));
        QCOMPARE(f.s->rows()->data(f.s->rows()->index(6), ContactListModel::CountTextRole).toString(),
                 QStringLiteral("2 contacts"));
        QVERIFY(!f.s->rows()->data(f.s->rows()->index(8), ContactListModel::DividerRole).toBool()); // last of its bucket
        // favoritesOnly stays set even though the groups view does not apply it, so the filter
        // indicator remains on.
        QVERIFY(f.s->filtersActive());
    }

    void failedLoadShowsAnErrorWithRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        // Each row is a reply the load must reject: a server error, "data" as an object, a
        // non-JSON body, no "data" key, and "data" null.
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"down"})");
        QTest::newRow("data not a list") << 200 << QByteArray(R"({"data":{"id":1}})");
        QTest::newRow("not json") << 200 << QByteArray("<html>");
        QTest::newRow("no data") << 200 << QByteArray(R"({"total":0})");
        QTest::newRow("data null") << 200 << QByteArray(R"({"data":null})");
    }
    void failedLoadShowsAnErrorWithRetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        Fixture f;
        // The one-time reply is used up by this load. The Fixture's standing reply then serves the
        // retry below with the three records.
        f.t.service.once("GET", "/contacts", Reply::raw(reply, "application/json", status));
        syncAwait(f.s->load());
        QVERIFY(f.s->loadFailed());
        QVERIFY(!f.s->loading());
        QCOMPARE(f.s->book().size(), 0);
        // A failed load is shown on the screen itself and raises no snackbar.
        QVERIFY(f.snacks().isEmpty());
        // Retrying reads the book again.
        syncAwait(f.s->load());
        QVERIFY(!f.s->loadFailed());
        QCOMPARE(f.s->book().size(), 3);
    }

    void overlappingLoadsShowOnlyTheNewest()
    {
        Fixture f;
        // The first reload gets this reply 400 ms late. The second reload, made 50 ms after it,
        // gets the two-record reply at once.
        f.t.service.once("GET", "/contacts", Reply::json(book(QJsonArray{rec(9, "Old", "+1999")})).after(400));
        f.t.service.once("GET", "/contacts", Reply::json(book(QJsonArray{rec(1, "A", "+1001"), rec(2, "B", "+1002")})));
        f.s->reload();
        QTest::qWait(50);
        f.s->reload();
        QVERIFY(spinUntil([&] { return !f.s->loading(); }));
        QCOMPARE(f.s->book().size(), 2);
        // Waiting past the late reply shows it does not replace the newer book or turn loading
        // back on.
        QTest::qWait(600); // the older, slower reply arrives and is dropped
        QCOMPARE(f.s->book().size(), 2);
        QVERIFY(!f.s->loading());
    }

    void dialFromGeo_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        // Only "+" followed by digits is taken as the code. A bare number, a lone "+", a missing
        // key and a failed request all leave "+".
        QTest::newRow("calling code") << QByteArray(R"({"dial":"+44"})") << 200 << "+44";
        QTest::newRow("no plus") << QByteArray(R"({"dial":"44"})") << 200 << "+";
        QTest::newRow("plus alone") << QByteArray(R"({"dial":"+"})") << 200 << "+";
        QTest::newRow("absent") << QByteArray(R"({})") << 200 << "+";
        QTest::newRow("failure") << QByteArray(R"({})") << 500 << "+";
    }
    void dialFromGeo()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, expected);
        Fixture f;
        f.t.service.on("GET", "/geo/country", Reply::raw(reply, "application/json", status));
        syncAwait(f.s->resolveDial());
        QCOMPARE(f.s->dial(), expected);
        // A null contact makes an add dialog, whose phone field starts with the resolved dial
        // code.
        ContactDialogState add(f.s.get(), nullptr);
        QCOMPARE(add.form().phone, expected);
    }

    void favoriteToggleWritesAtOnceAndRevertsOnFailure()
    {
        Fixture f;
        const int gets = f.gets();
        const int c = f.indexOf(2);
        // Ben starts as not favourite, so the first toggle sends true.
        f.t.service.once("PUT", "/contacts/2", Reply::json(QJsonObject{}));
        syncAwait(f.s->toggleFavorite(c));
        QCOMPARE(f.t.service.last().method, QByteArray("PUT"));
        // The body carries only the flipped flag, and the book changes without a fresh list fetch.
        QCOMPARE(body(f.t.service.last()), QByteArray(R"({"favorite":true})"));
        QVERIFY(f.s->book().at(c).favorite);
        QCOMPARE(f.gets(), gets); // no reload

        // The second toggle sends false. It gets a 500, so the flag returns to true and no
        // snackbar appears.
        f.t.service.once("PUT", "/contacts/2", Reply::json(QJsonObject{{"message", "no"}}, 500));
        syncAwait(f.s->toggleFavorite(c));
        QCOMPARE(body(f.t.service.last()), QByteArray(R"({"favorite":false})"));
        QVERIFY(f.s->book().at(c).favorite); // put back
        QVERIFY(f.snacks().isEmpty());
    }

    void favoritesOnlyListFollowsTheToggle()
    {
        Fixture f;
        // Only Ann is favourite at first.
        f.s->setFavoritesOnly(true);
        QCOMPARE(f.s->rows()->count(), 1);
        f.t.service.on("PUT", "/contacts/3", Reply::json(QJsonObject{}));
        syncAwait(f.s->toggleFavorite(f.indexOf(3)));
        // Cy's toggle shows at once in the filtered list, with no reload.
        QCOMPARE(f.s->rows()->count(), 2);
    }

    void deleteReloadsWithoutAsking()
    {
        Fixture f;
        const int gets = f.gets();
        // The new standing list reply below serves the reload that a successful delete starts.
        f.t.service.once("DELETE", "/contacts/3", Reply::json(QJsonObject{{"message", "Contact deleted."}}));
        f.t.service.onJson("GET", "/contacts", book(QJsonArray{rec(1, "Ann Lee", "+15550001")}));
        syncAwait(f.s->remove(f.indexOf(3)));
        // No confirmation sheet is opened before the DELETE is sent.
        QCOMPARE(f.t.scope->sheets()->openCount(), 0);
        QVERIFY(spinUntil([&] { return f.gets() == gets + 1 && !f.s->loading(); }));
        QCOMPARE(f.s->book().size(), 1);

        // A failed delete starts no reload and raises no snackbar.
        f.t.service.once("DELETE", "/contacts/1", Reply::json(QJsonObject{}, 500));
        syncAwait(f.s->remove(f.indexOf(1)));
        QTest::qWait(50);
        QCOMPARE(f.gets(), gets + 1);
        QVERIFY(f.snacks().isEmpty());
    }

    void contactWithoutIntegerIdSendsNothing()
    {
        // One id is a string and one is fractional. Neither counts as an integer id, so the screen
        // builds no request path from them.
        Fixture f(QJsonArray{QJsonObject{{"id", "7; DROP"}, {"name", "Odd"}, {"phone", "+1555"}},
                             QJsonObject{{"id", 1.5}, {"name", "Half"}, {"phone", "+1556"}}});
        const int before = f.t.service.count();
        for (int c = 0; c < 2; ++c) {
            syncAwait(f.s->toggleFavorite(c));
            syncAwait(f.s->remove(c));
        }
        // Neither toggling nor removing either record sent any request.
        QCOMPARE(f.t.service.count(), before);
        QVERIFY(!f.s->rows()->data(f.s->rows()->index(0), ContactListModel::HasIdRole).toBool());
        // Listed last by "Recently added"; shown all the same.
        f.s->setSort(ContactsScreenState::SortByRecent);
        QCOMPARE(f.s->rows()->count(), 2);
    }

    void callAndMessageOpenNothing()
    {
        Fixture f;
        const int before = f.t.service.count();
        // call and message only build a URI from the row's phone, with no request. A row out of
        // range gives an empty string.
        QCOMPARE(f.s->call(f.rowOf(1)), QStringLiteral("tel:+15550001"));
        QCOMPARE(f.s->message(f.rowOf(1)), QStringLiteral("sms:+15550001"));
        QCOMPARE(f.s->call(99), QString());
        QCOMPARE(f.t.service.count(), before);
    }

    void addDialogChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        // The name is checked before the phone, so an empty name with a bad phone still reports
        // the name.
        QTest::newRow("empty name") << "" << "+15551234567" << "Full name is required";
        QTest::newRow("blank name") << "   " << "+15551234567" << "Full name is required";
        QTest::newRow("name checked first") << "" << "+1" << "Full name is required";
        // Letters are ignored when counting digits; five digits, as in this value, are rejected.
        QTest::newRow("five digits") << "Ann" << "ab12c3d45" << "Enter a valid phone number";
        // The dial prefill alone is not a valid phone.
        QTest::newRow("prefill only") << "Ann" << "+234" << "Enter a valid phone number";
    }
    void addDialogChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, message);
        Fixture f;
        const int before = f.t.service.count();
        ContactDialogState form(f.s.get(), nullptr);
        QVERIFY(!form.editing());
        // Field order: name, phone, email, company, notes, group.
        form.setForm({name, phone, {}, {}, {}, {}});
        QSignalSpy closed(&form, &ContactDialogState::closeRequested);
        syncAwait(form.saveAsync());
        // Each failed check raises its message as a snackbar, sends nothing and keeps the dialog
        // open.
        QCOMPARE(f.snacks(), QStringList{message});
        QCOMPARE(f.t.service.count(), before);
        QCOMPARE(closed.count(), 0);
    }

    void addSavesAsTypedAndReloads()
    {
        Fixture f;
        const int gets = f.gets();
        f.t.service.once("POST", "/contacts", Reply::json(QJsonObject{{"data", rec(4, "Dee", "+2341")}}, 201));
        ContactDialogState form(f.s.get(), nullptr);
        // The dialog's saved signal is wired to a reload, the way the screen would wire it; the
        // final wait checks that this reload happens.
        f.s->connect(&form, &ContactDialogState::saved, f.s.get(), [&] { f.s->reload(); });
        // Every field is trimmed. The phone keeps its inner spaces, brackets and hyphen, and the
        // group becomes the single tag.
        form.setForm({" Dee ", " +234 (80) 12-3 ", " d@x.io ", "", " hi ", " New team "});
        QSignalSpy closed(&form, &ContactDialogState::closeRequested);
        syncAwait(form.saveAsync());
        const auto posts = f.t.service.requestsTo("POST", "/contacts");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body,
                 QByteArray(R"({"name":"Dee","phone":"+234 (80) 12-3","source":"manual","email":"d@x.io","company":"","notes":"hi","tags":["New team"]})"));
        QCOMPARE(closed.count(), 1);
        // closeRequested carries true after a successful save.
        QCOMPARE(closed.first().first().toBool(), true);
        QVERIFY(!form.saving());
        QVERIFY(spinUntil([&] { return f.gets() == gets + 1; }));
    }

    void saveFailureKeepsTheDialog()
    {
        Fixture f;
        f.t.service.once("POST", "/contacts", Reply::json(QJsonObject{{"message", "bad"}}, 422));
        ContactDialogState form(f.s.get(), nullptr);
        form.setForm({"Dee", "+2348012", {}, {}, {}, {}});
        QSignalSpy closed(&form, &ContactDialogState::closeRequested);
        // savingChanged fires once as the save starts and once as it ends, so a failure still
        // clears the busy state.
        QSignalSpy busy(&form, &ContactDialogState::savingChanged);
        syncAwait(form.saveAsync());
        QCOMPARE(f.snacks(), QStringList{"Could not save contact"});
        QCOMPARE(closed.count(), 0);
        QCOMPARE(busy.count(), 2); // on, then off
        QCOMPARE(form.form().name, QStringLiteral("Dee"));
    }

    void saveRunsOnceWhileBusy()
    {
        Fixture f;
        // The POST answers after 200 ms, so the second save() comes while the first is still in
        // flight and is ignored.
        f.t.service.once("POST", "/contacts", Reply::json(QJsonObject{}, 201).after(200));
        ContactDialogState form(f.s.get(), nullptr);
        form.setForm({"Dee", "+2348012", {}, {}, {}, {}});
        form.save();
        form.save();
        QVERIFY(spinUntil([&] { return !form.saving(); }));
        QCOMPARE(f.t.service.requestsTo("POST", "/contacts").size(), 1);
    }

    void editSendsTheEditBodyToTheIdPath()
    {
        Fixture f;
        const int c = f.indexOf(2);
        // Passing a book record makes an edit dialog, prefilled from that record.
        ContactDialogState form(f.s.get(), &f.s->book().at(c));
        QVERIFY(form.editing());
        // Ben's tags are Leads, VIP and x; the dialog's group is the first one.
        QCOMPARE(form.group(), QStringLiteral("Leads")); // the first of its three tags
        QCOMPARE(form.form().email, QStringLiteral("e2@x.io"));
        f.t.service.once("PUT", "/contacts/2", Reply::json(QJsonObject{}));
        // The phone is changed here only to show that an edit does not send it.
        form.setForm({"Ben O.", "+1 changed", "b@x.io", "Co", "", "Leads"});
        syncAwait(form.saveAsync());
        QCOMPARE(f.t.service.last().path, QStringLiteral("/contacts/2"));
        // The phone is not sent; the tags become the one chosen.
        QCOMPARE(f.t.service.last().body, QByteArray(R"({"name":"Ben O.","email":"b@x.io","company":"Co","notes":"","tags":["Leads"]})"));

        // An empty group clears the tags, sent as an empty list.
        form.takeGroup(QString()); // "No group"
        f.t.service.once("PUT", "/contacts/2", Reply::json(QJsonObject{}));
        syncAwait(form.saveAsync());
        QVERIFY(f.t.service.last().body.endsWith(R"("tags":[]})"));

        // Editing skips the phone check but not the name check.
        ContactDialogState blank(f.s.get(), &f.s->book().at(c));
        blank.setForm({"   ", "", "", "", "", ""});
        syncAwait(blank.saveAsync());
        QCOMPARE(f.snacks(), QStringList{"Full name is required"});
    }

    void editWithoutPhoneStartsWithTheDial()
    {
        // A record without a phone or tags.
        Fixture f(QJsonArray{QJsonObject{{"id", 5}, {"name", "Nophone"}}});
        syncAwait(f.s->resolveDial());
        ContactDialogState form(f.s.get(), &f.s->book().at(0));
        // The edit form falls back to the dial code for the missing phone and to no group for the
        // missing tags.
        QCOMPARE(form.form().phone, QStringLiteral("+234"));
        QCOMPARE(form.group(), QString());
    }

    void tagChooserAnswers()
    {
        Fixture f;
        QVariantMap seen;
        QVariant answer;
        // The stub records the props passed to the tag chooser and returns whatever answer is
        // currently set.
        sheetAnswers(f.t.scope->sheets()).answer = [&](Sheets::Sheet url, const QVariantMap &props) {
            if (url == Sheets::Sheet::TagChooser)
                seen = props;
            return answer;
        };
        ContactDialogState form(f.s.get(), &f.s->book().at(f.indexOf(2)));
        answer = QString("Team");
        // The chooser is given every group name and the dialog's current group, and "Team"
        // replaces that group.
        syncAwait(form.pickGroupAsync());
        QCOMPARE(seen.value("names").toStringList(), f.s->groupNames());
        QCOMPARE(seen.value("current").toString(), QStringLiteral("Leads"));
        QCOMPARE(form.group(), QStringLiteral("Team"));
        // A null answer (dismissed) leaves the group as it was, while an empty string clears it.
        answer = QVariant(); // dismissed
        syncAwait(form.pickGroupAsync());
        QCOMPARE(form.group(), QStringLiteral("Team"));
        answer = QString(""); // "No group"
        syncAwait(form.pickGroupAsync());
        QCOMPARE(form.group(), QString());
    }

    void addDialogImportOpensThePhoneBookImport()
    {
        Fixture f;
        QList<Sheets::Sheet> urls;
        QVariantMap importProps;
        // The add dialog's sheet answers "import", which opens the phone-book import sheet. That
        // sheet's answer is the pasted text.
        sheetAnswers(f.t.scope->sheets()).answer = [&](Sheets::Sheet url, const QVariantMap &props) -> QVariant {
            urls << url;
            if (url == Sheets::Sheet::ContactDialog)
                return QString("import");
            importProps = props;
            return QString("Ann, +1 555 000 1234");
        };
        f.t.service.onJson("POST", "/contacts/import", QJsonObject{{"created", 1}});
        syncAwait(f.s->contactDialog(std::nullopt));
        QCOMPARE(urls, (QList{Sheets::Sheet::ContactDialog, Sheets::Sheet::ContactImport}));
        QCOMPARE(importProps.value("title").toString(), QStringLiteral("Import from phone book"));
        QCOMPARE(importProps.value("hint").toString(), QStringLiteral("Paste numbers (or \"Name, +123…\") — one per line."));
        // The pasted line splits into name and phone at the comma. Spaces are removed from the
        // phone, and the import is tagged with source "device".
        QCOMPARE(f.t.service.last().body,
                 QByteArray(R"({"contacts":[{"name":"Ann","phone":"+15550001234"}],"source":"device"})"));
    }

    void pasteImport()
    {
        Fixture f;
        const int gets = f.gets();
        // The header line and a five-digit number are both rejected, and so are blank lines.
        // Nothing remains, so nothing is posted.
        syncAwait(f.s->importText("name,phone\n12345\n\n", "import"));
        QCOMPARE(f.snacks(), QStringList{"No valid numbers found."});
        QCOMPARE(f.t.service.requestsTo("POST", "/contacts/import").size(), 0);

        f.t.service.once("POST", "/contacts/import", Reply::json(QJsonObject{{"created", 2}}));
        syncAwait(f.s->importText("Jane, +1 (555) 123-4567\nDoe, Jane, 555-1234\n+15551234567", "import"));
        // "Jane, +1 (555) 123-4567" gives Jane and +15551234567. For "Doe, Jane, 555-1234" only
        // the first comma splits, so the phone keeps "Jane,". A bare number gets an empty name.
        QCOMPARE(f.t.service.last().body,
                 QByteArray(R"({"contacts":[{"name":"Jane","phone":"+15551234567"},{"name":"Doe","phone":"Jane,5551234"},)"
                            R"({"name":"","phone":"+15551234567"}],"source":"import"})"));
        // The count in the snackbar is the reply's "created" value, 2 here, and a success is
        // followed by one reload.
        QCOMPARE(f.snacks().last(), QStringLiteral("Imported 2 contact(s)."));
        QVERIFY(spinUntil([&] { return f.gets() == gets + 1; }));

        f.t.service.once("POST", "/contacts/import", Reply::json(QJsonObject{}, 500));
        syncAwait(f.s->importText("+15551234567", "device"));
        QCOMPARE(f.snacks().last(), QStringLiteral("Import failed."));

        f.t.service.once("POST", "/contacts/import", Reply::json(QJsonObject{}));
        syncAwait(f.s->importText("+15551234567", "device"));
        // A successful reply without "created" reports zero.
        QCOMPARE(f.snacks().last(), QStringLiteral("Imported 0 contact(s)."));
    }

    void csvMenuOpensTheCsvForm()
    {
        Fixture f;
        QVariantMap props;
        // The stub returns null, so the CSV sheet is cancelled after its props are recorded.
        sheetAnswers(f.t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &p) { props = p; return QVariant(); };
        syncAwait(f.s->importDialog("import"));
        QCOMPARE(props.value("title").toString(), QStringLiteral("Import CSV"));
        QCOMPARE(props.value("subtitle").toString(), QStringLiteral("Paste rows from your CSV"));
        QCOMPARE(props.value("icon").toString(), QStringLiteral("upload"));
        QCOMPARE(f.t.service.requestsTo("POST", "/contacts/import").size(), 0); // cancelled
    }

    void groupCreationCountsOnlyWhatWasTagged()
    {
        Fixture f;
        const int gets = f.gets();
        f.t.service.once("PUT", "/contacts/1", Reply::json(QJsonObject{}));
        f.t.service.once("PUT", "/contacts/3", Reply::json(QJsonObject{{"message", "no"}}, 500));
        // The name is trimmed to "Team". Ids are passed as 3 and then 1, but the PUTs go out in
        // book order.
        syncAwait(f.s->createGroup(" Team ", {3, 1}));
        // The PUTs are collected in the order they were sent.
        const auto puts = [&] {
            QList<ServiceDouble::Request> out;
            for (const auto &r : f.t.service.requests())
                if (r.method == "PUT")
                    out << r;
            return out;
        }();
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.at(0).path, QStringLiteral("/contacts/1")); // the server's order
        // Ann already carries Team, so her tags are sent unchanged rather than with a second Team.
        QCOMPARE(puts.at(0).body, QByteArray(R"({"tags":["Team"]})")); // already carried: unchanged
        QCOMPARE(puts.at(1).path, QStringLiteral("/contacts/3"));
        QCOMPARE(puts.at(1).body, QByteArray(R"({"tags":["x","Team"]})"));
        // Cy's PUT failed, so only Ann counts toward the created total.
        QCOMPARE(f.snacks(), QStringList{"Group \"Team\" created with 1 contact(s)."});
        QVERIFY(spinUntil([&] { return f.gets() == gets + 1; }));
    }

    void groupCreationThatTaggedNobodyFails()
    {
        Fixture f;
        const int gets = f.gets();
        // Both PUTs fail, each with a different error status.
        f.t.service.once("PUT", "/contacts/1", Reply::json(QJsonObject{{"message", "no"}}, 500));
        f.t.service.once("PUT", "/contacts/3", Reply::json(QJsonObject{{"message", "no"}}, 503));
        syncAwait(f.s->createGroup("Team", {1, 3}));
        // Each contact is tried once, and a failure is not retried.
        QCOMPARE(f.t.service.requestsTo("PUT", "/contacts/1").size(), 1);
        QCOMPARE(f.t.service.requestsTo("PUT", "/contacts/3").size(), 1);
        QCOMPARE(f.snacks(), QStringList{"Could not save contact"});
        QTest::qWait(50);
        QCOMPARE(f.gets(), gets); // nothing changed: no reload
    }

    void groupCreationChecks()
    {
        Fixture f;
        const int before = f.t.service.count();
        // A blank name and an empty selection are each rejected with their own snackbar, and
        // neither sends anything.
        syncAwait(f.s->createGroup("   ", {1}));
        syncAwait(f.s->createGroup("Team", {}));
        QCOMPARE(f.snacks(), (QStringList{"Enter a group name.", "Pick at least one contact."}));
        QCOMPARE(f.t.service.count(), before);
    }

    void groupDialogHandsOverNameAndTicks()
    {
        Fixture f;
        sheetAnswers(f.t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &props) -> QVariant {
            // The group sheet receives its form state as a QObject under "form". The stub acts
            // only when that form lists all three contacts.
            auto *form = qobject_cast<GroupFormState *>(props.value("form").value<QObject *>());
            if (!form || form->contacts()->count() != 3)
                return QVariant();
            form->setName("Crew");
            // The pick list is in name order (Ann, Ben, Cy), so index 1 is Ben. Answering true
            // confirms the group.
            form->contacts()->toggle(1); // Ben, id 2
            return true;
        };
        f.t.service.on("PUT", "/contacts/2", Reply::json(QJsonObject{}));
        syncAwait(f.s->createGroupDialog());
        QCOMPARE(f.t.service.requestsTo("PUT", "/contacts/2").size(), 1);
        QCOMPARE(f.snacks().last(), QStringLiteral("Group \"Crew\" created with 1 contact(s)."));

        // Cancel: nothing is sent.
        sheetAnswers(f.t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(); };
        const int before = f.t.service.count();
        syncAwait(f.s->createGroupDialog());
        QCOMPARE(f.t.service.count(), before);
    }

    void duplicates_data()
    {
        QTest::addColumn<QByteArray>("check");
        QTest::addColumn<int>("checkStatus");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QByteArray>("dedupe");
        QTest::addColumn<int>("dedupeStatus");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("posts");
        // The question uses the singular for one number and the plural from two up.
        const QString one = "1 phone number is duplicated. Remove the extra copies, keeping the oldest of each?";
        const QString two = "2 phone numbers are duplicated. Remove the extra copies, keeping the oldest of each?";
        // A zero or missing count asks nothing and reports that there are no duplicates.
        QTest::newRow("none") << QByteArray(R"({"count":0})") << 200 << true << QByteArray() << 200 << "" << "No duplicate contacts found 🎉" << 0;
        QTest::newRow("count absent") << QByteArray(R"({})") << 200 << true << QByteArray() << 200 << "" << "No duplicate contacts found 🎉" << 0;
        QTest::newRow("one, merged") << QByteArray(R"({"count":1})") << 200 << true << QByteArray(R"({"removed":1})") << 200 << one << "Removed 1 duplicate(s)." << 1;
        // A merge reply without "removed" gets the generic message.
        QTest::newRow("two, no removed") << QByteArray(R"({"count":2})") << 200 << true << QByteArray(R"({"message":"ok"})") << 200 << two << "Duplicates merged." << 1;
        QTest::newRow("two, cancelled") << QByteArray(R"({"count":2})") << 200 << false << QByteArray() << 200 << two << "" << 0;
        QTest::newRow("check fails") << QByteArray(R"({})") << 500 << true << QByteArray() << 200 << "" << "Could not check duplicates." << 0;
        // A failed merge reports the same text as a failed check.
        QTest::newRow("merge fails") << QByteArray(R"({"count":3})") << 200 << true << QByteArray(R"({})") << 500
                                     << "3 phone numbers are duplicated. Remove the extra copies, keeping the oldest of each?"
                                     << "Could not check duplicates." << 1;
    }
    void duplicates()
    {
        QFETCH(QByteArray, check);
        QFETCH(int, checkStatus);
        QFETCH(bool, merge);
        QFETCH(QByteArray, dedupe);
        QFETCH(int, dedupeStatus);
        QFETCH(QString, question);
        QFETCH(QString, snack);
        QFETCH(int, posts);
        Fixture f;
        const int gets = f.gets();
        f.t.service.on("GET", "/contacts/duplicates", Reply::raw(check, "application/json", checkStatus));
        // An empty dedupe row is served as "{}".
        f.t.service.on("POST", "/contacts/dedupe", Reply::raw(dedupe.isEmpty() ? "{}" : dedupe, "application/json", dedupeStatus));
        QString asked;
        sheetAnswers(f.t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &props) -> QVariant {
            asked = props.value("question").toString();
            // A null answer means the merge question was cancelled.
            return merge ? QVariant(true) : QVariant();
        };
        syncAwait(f.s->findDuplicates());
        QCOMPARE(asked, question);
        QCOMPARE(f.snacks(), snack.isEmpty() ? QStringList{} : QStringList{snack});
        const auto sent = f.t.service.requestsTo("POST", "/contacts/dedupe");
        QCOMPARE(int(sent.size()), posts);
        if (!sent.isEmpty())
            QVERIFY(sent.first().body.isEmpty());
        // Only a successful merge is followed by a list fetch.
        const bool reloads = posts == 1 && dedupeStatus == 200;
        QTest::qWait(50);
        QCOMPARE(f.gets(), gets + (reloads ? 1 : 0));
    }

    void filtersSheetApplies()
    {
        Fixture f;
        QVariantMap props;
        // The answer map holds only a sort key; the other filters keep their values.
        QVariant answer = QVariantMap{{"sort", int(ContactsScreenState::SortByRecent)}};
        sheetAnswers(f.t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &p) { props = p; return answer; };
        syncAwait(f.s->showFiltersAsync());
        // The sheet is opened with the current sort, by name by default.
        QCOMPARE(props.value("sort").toInt(), int(ContactsScreenState::SortByName));
        QCOMPARE(f.s->sort(), ContactsScreenState::SortByRecent);
        // Under recent, id 3 (Cy) is the highest id and comes first.
        QCOMPARE(f.s->book().at(f.s->rows()->contactAt(0)).id, std::optional<qint64>(3));
        answer = QVariantMap{{"favoritesOnly", true}};
        syncAwait(f.s->showFiltersAsync());
        QVERIFY(f.s->favoritesOnly());
        QCOMPARE(f.s->rows()->count(), 1);
        answer = QVariant(); // dismissed
        syncAwait(f.s->showFiltersAsync());
        // A dismissed sheet keeps favoritesOnly on.
        QVERIFY(f.s->favoritesOnly());
    }

    // The book the screen builds on a worker from the reply shows the same rows, in the same
    // order and buckets, as one built here from the same records.
    void workerBuiltBookShowsTheSameRows_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<ContactsScreenState::SortOrder>("sort");
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<QString>("search");
        // Phones, and "# tag" for a group's header.
        QTest::addColumn<QStringList>("rows");
        // In "all by name", the blank name shows its phone, and "+" sorts before the letters.
        // "ann" and "Ann" tie, so id 7 stays ahead of id 3 as the server sent them. The three Bea
        // records keep the server's order too.
        const auto name = ContactsScreenState::SortByName, recent = ContactsScreenState::SortByRecent;
        // By the lower-cased display name (a blank name shows the phone); ties keep the server's order.
        QTest::newRow("all by name") << int(contacts::All) << name << false << ""
                                     << QStringList{"+15550002", "+15550007", "+15550003", "+15550005", "+15550009", "+15550017"};
        // By id, highest first; a record without an id last.
        QTest::newRow("all recent") << int(contacts::All) << recent << false << ""
                                    << QStringList{"+15550007", "+15550017", "+15550005", "+15550003", "+15550002", "+15550009"};
        // Of the two device records only id 7 is a favourite.
        QTest::newRow("phone, favourites") << int(contacts::Phone) << name << true << "" << QStringList{"+15550007"};
        // The imported records are Bea 5, the id-less bea and Ann 3. Searching "b" keeps Bea 5 and
        // bea, ordered by id with the id-less one last.
        QTest::newRow("imported, search") << int(contacts::Imported) << recent << false << "b"
                                          << QStringList{"+15550005", "+15550009"};
        // Buckets by character code ("Ungrouped" among them, before the lower-case tags); a tag
        // listed twice puts its contact in twice.
        const QStringList groups{"# Leads",      "+15550005", "+15550017", "# Ungrouped", "+15550007",
                                 "# VIP",        "+15550005", "+15550009", "# ungrouped", "+15550003",
                                 "# x",          "+15550002", "+15550002"};
        // Order by character code: L, then U, V, u, x. The no-tag contact (id 7) sits under
        // "Ungrouped". Record 2 lists x twice, so its phone appears twice.
        QTest::newRow("groups") << int(contacts::Groups) << name << false << "" << groups;
        // Every phone contains "+1555", so this search keeps the same rows as no search.
        QTest::newRow("groups, search") << int(contacts::Groups) << name << false << "+1555" << groups;
    }
    void workerBuiltBookShowsTheSameRows()
    {
        QFETCH(int, tab);
        QFETCH(ContactsScreenState::SortOrder, sort);
        QFETCH(bool, favorites);
        QFETCH(QString, search);
        QFETCH(QStringList, rows);
        // The view is set after the book has loaded, so the rows are chosen on this side.
        Fixture f(mixedBook());
        f.s->setTabIndex(tab);
        f.s->setSort(sort);
        f.s->setFavoritesOnly(favorites);
        f.s->setSearch(search);
        const QStringList shown = shownRows(*f.s);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown, rows);
    }

    // A view chosen before the reply comes has its rows picked with the book, on the worker:
    // the same rows as picked here.
    void viewChosenBeforeTheReplyShowsTheSameRows_data() { workerBuiltBookShowsTheSameRows_data(); }
    void viewChosenBeforeTheReplyShowsTheSameRows()
    {
        QFETCH(int, tab);
        QFETCH(ContactsScreenState::SortOrder, sort);
        QFETCH(bool, favorites);
        QFETCH(QString, search);
        // The Fixture loads a one-record book first. The view is set on that book, and only then
        // does mixedBook arrive through the one-time reply.
        Fixture f(QJsonArray{rec(9, "Zed", "+1999")});
        f.s->setTabIndex(tab);
        f.s->setSort(sort);
        f.s->setFavoritesOnly(favorites);
        f.s->setSearch(search);
        f.t.service.once("GET", "/contacts", Reply::json(book(mixedBook())));
        syncAwait(f.s->load());
        const QStringList shown = shownRows(*f.s);
        QVERIFY(!shown.isEmpty());
        QFETCH(QStringList, rows);
        QCOMPARE(shown, rows);
        // The list is reported as not empty after the rows are chosen with the new book.
        QVERIFY(!f.s->listEmpty());
    }

    // A reload hands the old book to a worker to free; a dialog that still holds it reads on.
    void reloadKeepsTheBookADialogHolds()
    {
        Fixture f;
        // The form is built on the screen's shared book reference before the reload.
        GroupFormState form(f.s->bookRef());
        f.t.service.once("GET", "/contacts", Reply::json(book(QJsonArray{rec(9, "Zed", "+1999")})));
        syncAwait(f.s->load());
        QCOMPARE(f.s->book().size(), 1);
        // After the reload the screen shows one record, while the form still lists the three it
        // was given, with Cy Moe third.
        QCOMPARE(form.contacts()->count(), 3);
        QCOMPARE(form.contacts()->data(form.contacts()->index(2), ContactPickModel::NameRole).toString(),
                 QStringLiteral("Cy Moe"));
    }

    void leftScreenShowsNothing()
    {
        Fixture f;
        // Leaving for another route before any further call on the screen.
        f.t.scope->router()->go(QStringLiteral("/dashboard"));
        syncAwait(f.s->importText("", "device"));
        f.t.service.once("GET", "/contacts", Reply::json(book(QJsonArray{})));
        syncAwait(f.s->load());
        // Neither the import nor the load raises a snackbar once the screen has been left.
        QVERIFY(f.snacks().isEmpty());
        QCOMPARE(f.s->book().size(), 3); // a reply for a screen no longer shown is not applied
    }
};

// Runs without a GUI application, since these tests drive the screen state and never show a
// window.
QTEST_GUILESS_MAIN(ContactsScreenTest)
#include "test_contacts_screen.moc"
