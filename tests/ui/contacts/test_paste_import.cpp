// The paste import with a long paste: held out of the text area and shown by its first lines,
// refused when one import cannot take it, and imported whole in one request; through the screen's
// state and through the real dialog.
#include "ui/contacts/contacts_screen.h"
#include "ui/contacts/paste_import.h"

#include "core/router/router.h"
#include "core/sheets.h"
#include "support/sheet_answers.h"
#include "support/sheet_road.h"
#include "support/test_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {
// `lines` lines of the phone book's kinds, every other one with a name.
QString phoneBook(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += i % 2 ? QStringLiteral("Jane Doe %1, +1 (555) %2\n").arg(i).arg(1000000 + i)
                      : QStringLiteral("+44 7700 %1\n").arg(900000 + i);
    return text;
}

// One import too large: more than 6 MB of text in few lines.
QString oversize()
{
    return QString(PasteImportState::kMaxChars + 1 - 15, QLatin1Char('5')) + QStringLiteral("\nAnn, +15550001");
}

int lineCount(const QString &text)
{
    return text.isEmpty() ? 0 : int(text.count(QLatin1Char('\n'))) + 1;
}

QString fiveLines()
{
    return QStringLiteral("a\nb\nc\nd\ne");
}
} // namespace

class TestPasteImport : public QObject
{
    Q_OBJECT

private slots:
    // What the area can take it takes itself; a long text is held whole, with the paste where
    // the selection was.
    void holdsOnlyWhatTheAreaCannotTake_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("heldText");
        const QString many = phoneBook(PasteImportState::kAreaLines);
        const QString wide(PasteImportState::kAreaChars + 1, QLatin1Char('7'));
        QTest::newRow("a few lines") << "typed" << 5 << 5 << "\n+15550001\n+15550002" << false << "";
        QTest::newRow("just under the lines") << "" << 0 << 0 << phoneBook(PasteImportState::kAreaLines - 1) << false << "";
        QTest::newRow("a thousand lines") << "" << 0 << 0 << many << true << many;
        QTest::newRow("one long line") << "" << 0 << 0 << wide << true << wide;
        QTest::newRow("over the selection") << "Ann, +1\nBen" << 5 << 7 << many << true << "Ann, " + many + "\nBen";
        QTest::newRow("a selection past the end") << "Ann" << 2 << 99 << many << true << "An" + many;
    }
    void holdsOnlyWhatTheAreaCannotTake()
    {
        QFETCH(QString, current);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, pasted);
        QFETCH(bool, held);
        QFETCH(QString, heldText);
        PasteImportState s;
        QCOMPARE(s.pasteText(current, from, to, pasted), held);
        QCOMPARE(s.held(), held);
        QVERIFY(!s.refused());
        if (!held) {
            QVERIFY(s.note().isEmpty());
            return;
        }
        QVERIFY(lineCount(s.preview()) <= PasteImportState::kPreviewLines);
        QString preview = s.preview();
        if (preview.endsWith(QChar(0x2026))) {
            preview.chop(1);
            QCOMPARE(preview.size(), PasteImportState::kPreviewLineChars);
        }
        QVERIFY(heldText.startsWith(preview));
        QCOMPARE(s.takeText(), heldText);
    }

    // A held text shows its first hundred lines and says how many there are; a further paste
    // goes to its end, since the area is read-only.
    void heldTextShowsItsFirstLines()
    {
        PasteImportState s;
        const QString book = phoneBook(100000);
        QVERIFY(s.pasteText(QString(), 0, 0, book));
        QCOMPARE(lineCount(s.preview()), 100);
        QCOMPARE(s.preview(), book.left(book.indexOf(QStringLiteral("+44 7700 900100")) - 1));
        QCOMPARE(s.note(), QStringLiteral("100,000 lines pasted; the first 100 are shown."));
        QVERIFY(s.pasteText(s.preview(), 0, 3, fiveLines()));
        QCOMPARE(s.note(), QStringLiteral("100,005 lines pasted; the first 100 are shown."));
        QCOMPARE(s.takeText(), book + fiveLines());

        PasteImportState few;
        QVERIFY(few.pasteText(QString(), 0, 0, QString(PasteImportState::kAreaChars + 1, QLatin1Char('9'))));
        QCOMPARE(few.note(), QStringLiteral("1 line(s) pasted."));
        QCOMPARE(few.preview(), QString(PasteImportState::kPreviewLineChars, QLatin1Char('9')) + QChar(0x2026));
    }

    // A paste one import cannot take is refused as it comes, and what was there stays.
    void oversizePasteIsRefused()
    {
        PasteImportState s;
        QVERIFY(s.pasteText(QStringLiteral("Ann, +15550001"), 0, 0, oversize()));
        QVERIFY(s.refused());
        QVERIFY(!s.held());
        QCOMPARE(s.note(), QStringLiteral("This paste is too large to import at once (at most 6 MB). Paste it in parts."));
        // A paste that fits then clears the message.
        QVERIFY(!s.pasteText(QString(), 0, 0, fiveLines()));
        QVERIFY(!s.refused());
        QVERIFY(s.note().isEmpty());

        // Held, then a paste that would take it over the bound: the held text stays as it was.
        const QString book = phoneBook(100000);
        QVERIFY(s.pasteText(QString(), 0, 0, book));
        QVERIFY(s.pasteText(s.preview(), 0, 0, oversize()));
        QVERIFY(s.refused());
        QVERIFY(s.held());
        QCOMPARE(s.takeText(), book);
    }

    // Through the screen: a held paste is imported whole in one request; a refused one sends
    // nothing.
    void screenImportsTheHeldTextWhole()
    {
        TestScope t;
        t.signIn();
        t.scope->router()->go(QStringLiteral("/contacts"));
        t.service.onJson("GET", "/contacts", QJsonObject{{"data", QJsonArray{}}});
        t.service.onJson("POST", "/contacts/import", QJsonObject{{"created", 100000}});
        ContactsScreenState s(t.scope.get(), false);
        syncAwait(s.load());
        const QString book = phoneBook(100000);
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet sheet, const QVariantMap &props) {
            auto *form = qobject_cast<PasteImportState *>(props.value("form").value<QObject *>());
            if (sheet != Sheets::Sheet::ContactImport || !form || !form->pasteText(QString(), 0, 0, book))
                return QVariant();
            return QVariant::fromValue<QObject *>(form);
        };
        syncAwait(s.importDialog("import"), 120000); // 100,000 rows take a while under the sanitizers
        const auto posts = t.service.requestsTo("POST", "/contacts/import");
        QCOMPARE(posts.size(), 1);
        const QJsonArray sent = posts.first().json().toObject().value("contacts").toArray();
        QCOMPARE(sent.size(), 100000);
        QCOMPARE(sent.first().toObject(), (QJsonObject{{"name", ""}, {"phone", "+447700900000"}}));
        QCOMPARE(sent.last().toObject(), (QJsonObject{{"name", "Jane Doe 99999"}, {"phone", "+15551099999"}}));
        QCOMPARE(posts.first().json().toObject().value("source").toString(), QStringLiteral("import"));
        QCOMPARE(t.snacks().last(), QStringLiteral("Imported 100000 contact(s)."));
    }

    void screenSendsNothingForARefusedPaste()
    {
        TestScope t;
        t.signIn();
        t.scope->router()->go(QStringLiteral("/contacts"));
        t.service.onJson("GET", "/contacts", QJsonObject{{"data", QJsonArray{}}});
        ContactsScreenState s(t.scope.get(), false);
        syncAwait(s.load());
        bool refused = false;
        sheetAnswers(t.scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &props) {
            auto *form = qobject_cast<PasteImportState *>(props.value("form").value<QObject *>());
            refused = form && form->pasteText(QString(), 0, 0, oversize()) && form->refused() && !form->held();
            // "Import" with the area as the refusal left it: empty.
            return QVariant(QString());
        };
        syncAwait(s.importDialog("device"));
        QVERIFY(refused);
        QCOMPARE(t.service.requestsTo("POST", "/contacts/import").size(), 0);
        QCOMPARE(t.snacks().last(), QStringLiteral("No valid numbers found."));
    }

    // The real dialog, pasted into through the clipboard with Ctrl+V.
    void pasteThroughTheDialog_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("shownLines");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("snack");
        QTest::newRow("a few lines, in the area") << "Ann, +1 555 000 1234\n+447700900123" << "" << 2 << 2
                                                  << "Imported 2 contact(s).";
        QTest::newRow("100,000 lines, held") << phoneBook(100000) << "100,000 lines pasted; the first 100 are shown."
                                             << 100 << 100000 << "Imported 2 contact(s).";
        QTest::newRow("too large, refused")
            << oversize() << "This paste is too large to import at once (at most 6 MB). Paste it in parts." << 0 << 0
            << "No valid numbers found.";
    }
    void pasteThroughTheDialog()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, note);
        QFETCH(int, shownLines);
        QFETCH(int, sent);
        QFETCH(QString, snack);
        Road r;
        r.t.service.onJson("POST", "/contacts/import", QJsonObject{{"created", 2}});
        QVERIFY(r.open(QStringLiteral("/contacts"), QStringLiteral("contactsScreen")));
        QVERIFY(r.w.ui.tap(QStringLiteral("moreButton")));
        QVERIFY(r.w.ui.waitFor(QStringLiteral("Import CSV")));
        QVERIFY(r.w.ui.tap(QStringLiteral("Import CSV")));
        QVERIFY(r.w.ui.waitFor(QStringLiteral("pasteText")));
        QTRY_COMPARE(r.focusedName(), QStringLiteral("pasteText"));
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(r.w.ui.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(r.textOf(QStringLiteral("pasteNote")), note);
        QCOMPARE(r.read(QStringLiteral("pasteNote"), "visible").toBool(), !note.isEmpty());
        QCOMPARE(lineCount(r.textOf(QStringLiteral("pasteText"))), shownLines);
        QCOMPARE(r.read(QStringLiteral("pasteText"), "readOnly").toBool(), shownLines == 100);
        QVERIFY(r.w.ui.tap(QStringLiteral("importGo")));
        QTRY_COMPARE_WITH_TIMEOUT(r.snackShown(), snack, 60000); // 100,000 rows are slow under the sanitizers
        const auto posts = r.t.service.requestsTo("POST", "/contacts/import");
        QCOMPARE(posts.size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(posts.first().json().toObject().value("contacts").toArray().size(), sent);
        QTRY_COMPARE(r.sheets()->openCount(), 0);
        QGuiApplication::clipboard()->clear();
        QVERIFY2(r.catcher.warnings().isEmpty(), qPrintable(r.warnings()));
    }
};

QTEST_MAIN(TestPasteImport)
#include "test_paste_import.moc"
