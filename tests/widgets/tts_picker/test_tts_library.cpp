// The voice catalogue, the insert rule of the composers and the saved-message library sheet.
#include "core/feedback.h"
#include "core/providers/data_providers.h"
#include "core/sheets.h"
#include "support/item_scan.h"
#include "support/json_text.h"
#include "support/routed_window.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"
#include "widgets/tts_picker/tts_library.h"
#include "widgets/tts_picker/tts_voices.h"

#include <QJsonDocument>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

namespace {
// Parses the text, after j, with QJsonDocument and returns its top-level object. Text that fails
// to parse, or whose top level is an array, yields an empty object, so a broken fixture shows up
// as missing keys in the checks below.
QJsonObject obj(const char *text)
{
    return QJsonDocument::fromJson(j(text)).object();
}
} // namespace

class TtsLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    // Pins the catalogue: four voices, in a fixed order. The first id is the voice that the
    // fallback rows of voiceLabels expect, so adding or reordering voices changes these checks
    // too.
    void catalogueOrderAndDefault()
    {
        QCOMPARE(ttsVoices().size(), 4);
        QCOMPARE(ttsVoices().first().id, QStringLiteral("Telnyx.NaturalHD.andersen_johan"));
        QCOMPARE(ttsVoices().last().label, QStringLiteral("Jenny · Azure"));
    }

    void voiceLabels_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("pill");
        QTest::newRow("amy") << "AWS.Polly.Amy-Neural" << "Amy · Polly Neural" << "Amy";
        QTest::newRow("jenny") << "Azure.en-US-JennyNeural" << "Jenny · Azure" << "Jenny";
        // Lookup is by exact id. An unknown id, an empty id and a wrongly-cased id ("case
        // matters") all get the first catalogue voice's labels.
        QTest::newRow("unknown falls back") << "Nobody.Voice" << "Johan · Natural HD" << "Johan";
        QTest::newRow("absent falls back") << "" << "Johan · Natural HD" << "Johan";
        QTest::newRow("case matters") << "aws.polly.amy-neural" << "Johan · Natural HD" << "Johan";
    }
    // Checks each row against both the full label shown in the list and the short pill text, since
    // both derive from the same id.
    void voiceLabels()
    {
        QFETCH(QString, id);
        QFETCH(QString, label);
        QFETCH(QString, pill);
        QCOMPARE(ttsVoiceLabel(id), label);
        QCOMPARE(ttsVoiceShortLabel(id), pill);
    }

    // Only a JSON boolean true marks a message as audio. The string 'true', the number 1, false
    // and a missing key all read as not audio.
    void onlyBooleanTrueIsAudio_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("audio");
        QTest::newRow("true") << "{'is_audio':true}" << true;
        QTest::newRow("text true") << "{'is_audio':'true'}" << false;
        QTest::newRow("one") << "{'is_audio':1}" << false;
        QTest::newRow("false") << "{'is_audio':false}" << false;
        QTest::newRow("absent") << "{}" << false;
    }
    void onlyBooleanTrueIsAudio()
    {
        QFETCH(QString, message);
        QFETCH(bool, audio);
        QCOMPARE(tts::isAudio(obj(message.toUtf8().constData())), audio);
    }

    // The expected results trace the rule. The field is trimmed, then the separator and the
    // message text are appended. For example, "  Hello there " becomes "Hello there", plus the SMS
    // separator, plus "Come in", giving "Hello there Come in".
    void insertRule_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("result");
        QTest::newRow("sms after text") << "  Hello there " << "{'text':'Come in'}" << tts::kSmsSeparator << "Hello there Come in";
        QTest::newRow("email after text") << "Dear all\n" << "{'text':'See you'}" << tts::kEmailSeparator << "Dear all\n\nSee you";
        // When the trimmed field is blank, the result is the message text alone, untrimmed, and no
        // separator is added.
        QTest::newRow("blank field") << "   " << "{'text':' kept as is '}" << tts::kSmsSeparator << " kept as is ";
        QTest::newRow("no text, empty field") << "" << "{'name':'x'}" << tts::kSmsSeparator << "";
        // With no text key, an empty field stays empty. A non-blank field still gets its trimmed
        // value plus the separator: " Hi " becomes "Hi\n\n" for email.
        QTest::newRow("no text, full field") << " Hi " << "{}" << tts::kEmailSeparator << "Hi\n\n";
        // A numeric text value is inserted as its decimal form: 12 becomes "12".
        QTest::newRow("number text") << "" << "{'text':12}" << tts::kSmsSeparator << "12";
    }
    void insertRule()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(QString, separator);
        QFETCH(QString, result);
        QCOMPARE(tts::insertPicked(field, obj(message.toUtf8().constData()), separator), result);
    }

    // Three rows cover the cases. In the first, a known voice gives its short label as the pill
    // and the text as the subtitle. In the second, boolean is_audio gives the "Audio" pill and a
    // fixed subtitle, and the text is ignored. In the third, an unknown voice falls back to the
    // default pill, and the string 'true' does not make it audio.
    void rowsShowPillsAndAudioTexts()
    {
        TestScope t;
        t.signIn();
        t.service.on("GET", "/tts", answer(200, j("{'data':[{'id':1,'name':'Hi','text':'Hello','voice':'AWS.Polly.Amy-Neural'},"
                                                  "{'id':2,'name':'Clip','text':'ignored','is_audio':true},"
                                                  "{'id':3,'name':'Odd','text':'x','voice':'none','is_audio':'true'}]}")));
        TtsLibrarySheetState lib;
        // A freshly built sheet already reports loading before load() is called, so the list shows
        // its busy state from the first frame.
        QVERIFY(lib.loading());
        syncAwait(lib.load());
        QVERIFY(!lib.loading());
        const QVariantList rows = lib.rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toMap().value("pill").toString(), QStringLiteral("Amy"));
        QCOMPARE(rows[0].toMap().value("subtitle").toString(), QStringLiteral("Hello"));
        QCOMPARE(rows[1].toMap().value("pill").toString(), QStringLiteral("Audio"));
        QCOMPARE(rows[1].toMap().value("subtitle").toString(), QStringLiteral("Recorded voice clip"));
        QCOMPARE(rows[2].toMap().value("pill").toString(), QStringLiteral("Johan"));
        QCOMPARE(rows[2].toMap().value("audio").toBool(), false);

        // pickAt emits picked exactly once, carrying the row's message map, so the id seen is the
        // message's own id 2.
        QSignalSpy picked(&lib, &TtsLibrarySheetState::picked);
        lib.pickAt(1);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toMap().value("id").toInt(), 2);
    }

    // A failed fetch ends loading with an empty list and shows no snack, so the sheet looks the
    // same as an empty library.
    void loadFailureShowsTheEmptyList()
    {
        TestScope t;
        t.signIn();
        t.service.on("GET", "/tts", answer(500, j("{'message':'down'}")));
        TtsLibrarySheetState lib;
        syncAwait(lib.load());
        QVERIFY(!lib.loading());
        QVERIFY(lib.rows().isEmpty());
        QVERIFY(t.snacks().isEmpty());
    }

    // Name and text are trimmed before the check. A name or text made only of spaces stops the
    // save before any request.
    void blankNameOrTextSendsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("spaces as text") << "Greeting" << "   ";
        QTest::newRow("no name") << " " << "Hello";
    }
    // Each row must leave the service without any POST /tts and show no snack.
    void blankNameOrTextSendsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TestScope t;
        t.signIn();
        TtsLibrarySheetState lib;
        lib.setName(name);
        lib.setText(text);
        syncAwait(lib.saveNewAsync());
        QVERIFY(t.service.requestsTo("POST", "/tts").isEmpty());
        QVERIFY(t.snacks().isEmpty());
    }

    // The provider is watched and reaches Ready before saving, so the later refetch can be told
    // apart from the first fetch.
    void saveAndUseReturnsTheSavedMessage()
    {
        TestScope t;
        t.signIn();
        t.service.on("POST", "/tts", answer(200, j("{'data':{'id':9,'name':'Greeting','text':'Hello'}}")));
        auto *provider = t.scope->providers()->ttsMessagesProvider();
        t.service.on("GET", "/tts", answer(200, j("{'data':[]}")));
        auto watch = provider->watch();
        QVERIFY(spinUntil([&] { return provider->status() == AsyncProviderBase::Ready; }));
        // This GET count is the baseline for proving that a save makes the provider fetch the list
        // again.
        const int fetches = int(t.service.requestsTo("GET", "/tts").size());

        TtsLibrarySheetState lib;
        lib.setName(QStringLiteral("  Greeting "));
        lib.setText(QStringLiteral(" Hello "));
        // Voice index 2 selects the third catalogue voice, whose id appears in the expected
        // request body.
        lib.setVoiceIndex(2);
        QSignalSpy picked(&lib, &TtsLibrarySheetState::picked);
        // A successful save picks the message returned by the service (id 9), not the form's own
        // values.
        syncAwait(lib.saveNewAsync());
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toMap().value("id").toInt(), 9);
        const auto posts = t.service.requestsTo("POST", "/tts");
        QCOMPARE(posts.size(), 1);
        // The body carries the trimmed name and text, the chosen voice id and language 'en'.
        QCOMPARE(posts.first().body,
                 j("{'name':'Greeting','text':'Hello','voice':'AWS.Polly.Matthew-Neural','language':'en'}"));
        // spinUntil polls, because the provider's refetch runs asynchronously after the save has
        // returned.
        QVERIFY(spinUntil([&] { return t.service.requestsTo("GET", "/tts").size() > fetches; }));
    }

    // On a 422, nothing is picked and the saving flag is cleared. The typed name stays so the user
    // can retry, and exactly one snack with the fixed message is shown.
    void saveFailureKeepsTheFormAndSnacks()
    {
        TestScope t;
        t.signIn();
        t.service.on("POST", "/tts", answer(422, j("{'message':'nope'}")));
        TtsLibrarySheetState lib;
        lib.setName(QStringLiteral("Greeting"));
        lib.setText(QStringLiteral("Hello"));
        QSignalSpy picked(&lib, &TtsLibrarySheetState::picked);
        syncAwait(lib.saveNewAsync());
        QVERIFY(picked.isEmpty());
        QVERIFY(!lib.saving());
        QCOMPARE(lib.name(), QStringLiteral("Greeting"));
        QCOMPARE(t.snacks(), QStringList{"Could not save the message."});
    }

    // once() answers only the first GET with one message. Every later GET gets an empty list, so
    // an empty list after the delete proves the sheet reloaded.
    void deletingTheLastMessageReloadsToEmpty()
    {
        TestScope t;
        t.signIn();
        t.service.once("GET", "/tts", answer(200, j("{'data':[{'id':4,'name':'Only'}]}")));
        t.service.on("GET", "/tts", answer(200, j("{'data':[]}")));
        t.service.on("DELETE", "/tts/4", answer(200, j("{}")));
        TtsLibrarySheetState lib;
        syncAwait(lib.load());
        QCOMPARE(lib.rows().size(), 1);
        syncAwait(lib.removeAsync(0));
        QCOMPARE(t.service.requestsTo("DELETE", "/tts/4").size(), 1);
        QVERIFY(lib.rows().isEmpty());
    }

    // A failed delete leaves the row in place, makes no extra GET and shows no snack. The
    // unchanged GET count shows that no reload happened.
    void deleteFailureIsSilent()
    {
        TestScope t;
        t.signIn();
        t.service.on("GET", "/tts", answer(200, j("{'data':[{'id':4,'name':'Only'}]}")));
        t.service.on("DELETE", "/tts/4", answer(500, j("{}")));
        TtsLibrarySheetState lib;
        syncAwait(lib.load());
        const int gets = int(t.service.requestsTo("GET", "/tts").size());
        syncAwait(lib.removeAsync(0));
        QCOMPARE(lib.rows().size(), 1);
        QCOMPARE(int(t.service.requestsTo("GET", "/tts").size()), gets);
        QVERIFY(t.snacks().isEmpty());
    }

    // The sheet answer is replaced. A map answer comes back as a value, and an empty QVariant
    // comes back as no value. The shown list proves the TtsLibrary sheet was opened exactly once.
    void showReturnsThePickOrNothing()
    {
        TestScope t;
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) {
            return QVariant(QVariantMap{{"id", 3}, {"text", "Hi"}});
        };
        const auto picked = syncAwait(showTtsLibrary());
        QVERIFY(picked.has_value());
        QCOMPARE(picked->value("text").toString(), QStringLiteral("Hi"));
        QCOMPARE(sheetAnswers(t.scope->sheets()).shown, QList{Sheets::Sheet::TtsLibrary});
        sheetAnswers(t.scope->sheets()).answer = [](Sheets::Sheet, const QVariantMap &) { return QVariant(); };
        QVERIFY(!syncAwait(showTtsLibrary()).has_value());
    }

    // The new-message form in the real window: the selector stands under the label "Voice" and
    // "Preview" is an outlined button.
    void formLooks()
    {
        // The style is set before the window and its QML load, so the outlined check below
        // measures the Material button's background.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        TestScope t;
        // Every request the test does not route gets an empty data list, so the screen and the
        // sheet load without errors.
        t.service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{"data", QJsonArray{}}});
        });
        t.signIn();
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/tts"), QStringLiteral("ttsScreen")));
        t.scope->sheets()->open(Sheets::Sheet::TtsLibrary, {});
        // Returns the last visible item with that object name in walk order, because each match
        // overwrites found. It returns null when none is visible.
        auto find = [&](const QString &name) {
            QQuickItem *found = nullptr;
            scan::walk(w.ui.window->contentItem(), [&](QQuickItem *i) {
                if (i->objectName() == name && i->isVisible())
                    found = i;
            });
            return found;
        };
        QQuickItem *toggle = nullptr;
        // QTRY_VERIFY polls, since the sheet and its toggle appear only after later event-loop
        // turns.
        QTRY_VERIFY((toggle = find(QStringLiteral("ttsNewToggle"))));
        // Emitting the toggle's clicked signal reveals the new-message form that holds the voice
        // selector.
        QMetaObject::invokeMethod(toggle, "clicked");
        QQuickItem *voice = nullptr;
        QTRY_VERIFY((voice = find(QStringLiteral("ttsVoice"))));
        const QRectF box = scan::sceneRect(voice);
        bool labelled = false;
        scan::walk(w.ui.window->contentItem(), [&](QQuickItem *i) {
            if (i->inherits("QQuickText") && i->isVisible() && i->property("text").toString() == QLatin1String("Voice")) {
                const QRectF r = scan::sceneRect(i);
                // A "Voice" text counts when its bottom lies between 30 px above and 1 px below
                // the selector's top and the two overlap horizontally. For a box top of 200, the
                // label's bottom must be in (170, 201].
                labelled = labelled || (r.bottom() <= box.top() + 1 && r.bottom() > box.top() - 30
                                        && r.left() < box.right() && r.right() > box.left());
            }
        });
        QVERIFY(labelled);
        QQuickItem *preview = find(QStringLiteral("ttsFormPreview"));
        QVERIFY(preview);
        auto *frame = preview->property("background").value<QQuickItem *>();
        QVERIFY(frame);
        QObject *border = frame->property("border").value<QObject *>();
        const QColor fill = frame->property("color").value<QColor>();
        // Outlined means the background has a border wider than zero and a fill whose alpha is
        // below 0.2.
        const bool outlined = border && border->property("width").toReal() > 0 && fill.alphaF() < 0.2;
        QVERIFY2(outlined, "Preview is filled, not outlined");
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TtsLibraryTest)
#include "test_tts_library.moc"
