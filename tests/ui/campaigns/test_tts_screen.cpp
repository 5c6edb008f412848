// The text-to-speech screen: validation, create and edit modes, the states after a save and
// after "Cancel edit", an unknown voice kept and sent back, deletes, and the list states.
#include "ui/campaigns/tts_screen.h"

#include "core/feedback.h"
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "support/test_scope.h"

#include "core/router/router.h"
#include "support/qml_harness.h"
#include "support/routed_window.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {
// Wraps a value under "data", the envelope that every successful reply in this file uses.
QJsonObject withData(const QJsonValue &data)
{
    return QJsonObject{{QStringLiteral("data"), data}};
}

// Four rows by index: 0 has a voice from the selector list, 1 a voice outside it, 2 neither voice
// nor name, 3 an audio clip. Tests call edit() and removeAsync() with these indexes, and the ids
// 11 to 14 appear in the request paths.
const QJsonArray kMessages{
    QJsonObject{{"id", 11}, {"name", "Known"}, {"text", "Hello"}, {"voice", "AWS.Polly.Amy-Neural"}},
    QJsonObject{{"id", 12}, {"name", "Odd"}, {"text", "Hi"}, {"voice", "Some.Other-Voice"}},
    QJsonObject{{"id", 13}, {"text", "No voice, no name"}},
    QJsonObject{{"id", 14}, {"name", "Clip"}, {"is_audio", true}, {"voice", "AWS.Polly.Matthew-Neural"}},
};

// The screen on "/tts" with the list loaded.
struct Fixture
{
    // Declared before screen, so the screen state is destroyed before the scope it was built
    // against.
    TestScope t;
    std::unique_ptr<TtsScreenState> screen;
    explicit Fixture(const QJsonArray &list = kMessages)
    {
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        t.service.onJson("GET", "/tts", withData(list));
        t.signIn();
        // The route is switched first, so the state is created while "/tts" is the current page;
        // saveEndingAfterLeaving navigates away from it later.
        t.scope->router()->go(QStringLiteral("/tts"));
        screen = std::make_unique<TtsScreenState>();
        // Waits for the first list fetch to finish, whatever its outcome.
        spinUntil([&] { return screen->listPhase() != listphase::Loading; });
        // Dropping the initial GET lets tests count requests from zero; saveCreates and
        // deleteRefetches expect exactly one GET after their action.
        t.service.clearRequests();
    }
    QStringList snacks() const { return t.snacks(); }
};

} // namespace

class TtsScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // With accessibility active, tabNames() and queryAccessibleInterface() can read the names
        // of the focus stops.
        QAccessible::setActive(true);
    }

    // In the real window: the name field has the focus, Tab visits the editor in order, every
    // stop has a name, and Enter on a tile's edit button enters the edit mode.
    void keyboard()
    {
        TestScope t;
        t.service.setFallback([](const ServiceDouble::Request &) { return ServiceDouble::Reply::json(withData(QJsonArray{})); });
        t.service.onJson("GET", "/tts", withData(QJsonArray{kMessages.at(0)}));
        t.signIn();
        RoutedWindow w;
        QVERIFY(w.open(t, QStringLiteral("/tts"), QStringLiteral("ttsScreen")));
        // The focus sits on an item inside the name field, so the check is for ancestry rather
        // than equality.
        QTRY_VERIFY(w.ui.window->activeFocusItem()
                    && w.ui.item(QStringLiteral("ttsName"))->isAncestorOf(w.ui.window->activeFocusItem()));
        // Waits until the single tile has been added to the tile row, so its buttons are part of
        // the tab chain below.
        QTRY_VERIFY(w.ui.item(QStringLiteral("ttsTiles"))->childItems().size() > 1);
        const QStringList names = w.tabNames();
        const QStringList editor{"Message name (e.g. \u201CAppointment reminder\u201D)", "What should be spoken?",
                                 "Voice Johan \u00B7 Natural HD", "Preview", "Save", "Play Known", "Edit Known",
                                 "Delete Known"};
        // Printing the full list on failure shows where the order went wrong.
        QVERIFY2(names.mid(0, editor.size()) == editor, qPrintable(names.join(" | ")));
        QVERIFY2(!names.contains(QString()), qPrintable(names.join(" | ")));
        // To "Edit Known" and press Enter: the editor switches to "Edit message".
        while (true) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w.ui.window->activeFocusItem());
            if (iface && iface->text(QAccessible::Name) == QStringLiteral("Edit Known"))
                break;
            QTest::keyClick(w.ui.window, Qt::Key_Tab);
        }
        QTest::keyClick(w.ui.window, Qt::Key_Return);
        QTRY_COMPARE(w.ui.item(QStringLiteral("ttsEditorTitle"))->property("text").toString(), QStringLiteral("Edit message"));
        QVERIFY(w.ui.item(QStringLiteral("ttsCancelEdit"))->isVisible());
    }

    void startState()
    {
        Fixture f;
        QCOMPARE(f.screen->name(), QString());
        // A new state starts with an empty name but a prefilled text; after "Cancel edit" both are
        // empty instead.
        QCOMPARE(f.screen->text(), QStringLiteral("Hi, this is a friendly reminder from our team."));
        QCOMPARE(f.screen->voice(), QStringLiteral("Telnyx.NaturalHD.andersen_johan"));
        // Index 0 of the selector is the default Johan voice.
        QCOMPARE(f.screen->voiceIndex(), 0);
        QVERIFY(!f.screen->editing());
        QCOMPARE(f.screen->listPhase(), listphase::List);
        const QVariantList tiles = f.screen->tiles();
        QCOMPARE(tiles.size(), 4);
        QCOMPARE(tiles.at(0).toMap().value("voiceLabel").toString(), QStringLiteral("Amy"));
        // Row 1's voice is not in the selector list, and its tile shows "Johan", the default
        // voice's label.
        QCOMPARE(tiles.at(1).toMap().value("voiceLabel").toString(), QStringLiteral("Johan"));
        QCOMPARE(tiles.at(2).toMap().value("name").toString(), QString());
        // The audio row gets an ordinary tile with its voice label.
        QCOMPARE(tiles.at(3).toMap().value("voiceLabel").toString(), QStringLiteral("Matthew")); // audio: same tile
    }

    void listStates_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<listphase::Phase>("phase");
        QTest::newRow("empty") << withData(QJsonArray{}) << 200 << listphase::Empty;
        // A reply with no "data" key reads as an empty list, not an error.
        QTest::newRow("no data") << QJsonObject{} << 200 << listphase::Empty;
        QTest::newRow("failed") << QJsonObject{{"message", "x"}} << 500 << listphase::Error;
    }
    void listStates()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, status);
        TestScope t;
        t.service.onJson("GET", "/tts", reply, status);
        t.signIn();
        TtsScreenState screen;
        // Right after construction, before the event loop runs, the phase is Loading.
        QCOMPARE(screen.listPhase(), listphase::Loading);
        QVERIFY(spinUntil([&] { return screen.listPhase() != listphase::Loading; }));
        QTEST(screen.listPhase(), "phase");
    }

    // A retry after a failed re-fetch shows the spinner, not the tiles from before the failure.
    void retryAfterFailureShowsLoading()
    {
        Fixture f;
        QCOMPARE(f.screen->tiles().size(), 4);
        auto *provider = f.t.scope->providers()->ttsMessagesProvider();
        // once() serves only the next GET, so a later invalidate() falls back to the route set by
        // the fixture.
        f.t.service.once("GET", "/tts", ServiceDouble::Reply::json(QJsonObject{{"message", "down"}}, 500));
        provider->invalidate();
        QVERIFY(spinUntil([&] { return f.screen->listPhase() == listphase::Error; }));
        f.t.service.once("GET", "/tts", ServiceDouble::Reply::hang());
        provider->invalidate();
        // After a failure, a hanging re-fetch shows Loading at once, with no tiles.
        QCOMPARE(f.screen->listPhase(), listphase::Loading);
        QVERIFY(f.screen->tiles().isEmpty());
        // A plain re-fetch after a good load keeps the tiles meanwhile.
        f.t.service.once("GET", "/tts", ServiceDouble::Reply::json(withData(kMessages)));
        // The hung request times out inside 5000 ms and leaves Error; the good reply queued above
        // is used by the next fetch.
        QVERIFY(spinUntil([&] { return f.screen->listPhase() == listphase::Error; }, 5000)); // the hang times out
        provider->invalidate();
        QVERIFY(spinUntil([&] { return f.screen->listPhase() == listphase::List; }));
        f.t.service.once("GET", "/tts", ServiceDouble::Reply::hang());
        provider->invalidate();
        // After a good load, a pending re-fetch keeps the List phase and the four tiles.
        QCOMPARE(f.screen->listPhase(), listphase::List);
        QCOMPARE(f.screen->tiles().size(), 4);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("no name") << "" << "Words";
        QTest::newRow("spaces only text") << "Name" << "   \n ";
        // A name of spaces alone fails the same way as an empty one, so both fields are trimmed
        // before the check.
        QTest::newRow("spaces only name") << "  " << "Words";
    }
    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Fixture f;
        f.screen->setName(name);
        f.screen->setText(text);
        syncAwait(f.screen->saveAsync());
        QCOMPARE(f.snacks(), QStringList{"Give the message a name and some text."});
        // The short wait lets a stray request arrive before the count is checked.
        QTest::qWait(20);
        QCOMPARE(f.t.service.count(), 0);
        QVERIFY(!f.screen->saving());
    }

    void saveCreates()
    {
        Fixture f;
        f.t.service.onJson("POST", "/tts", withData(QJsonObject{{"id", 99}}));
        f.screen->setName("  Greeting ");
        f.screen->setText(" Hello there ");
        // Index 3 of the selector is "Azure.en-US-JennyNeural", as the body below shows.
        f.screen->setVoiceIndex(3);
        syncAwait(f.screen->saveAsync());
        const auto posts = f.t.service.requestsTo("POST", "/tts");
        QCOMPARE(posts.size(), 1);
        // A create trims name and text and adds "language"; the update body in editAndUpdate has
        // no such key.
        QCOMPARE(posts.first().body, QByteArray(R"({"name":"Greeting","text":"Hello there","voice":"Azure.en-US-JennyNeural","language":"en"})"));
        // The editor starts over, keeping the voice; the list is fetched again.
        QCOMPARE(f.screen->name(), QString());
        // After a save, the text returns to kDefaultText while the voice from the save is kept.
        QCOMPARE(f.screen->text(), TtsScreenState::kDefaultText);
        QCOMPARE(f.screen->voice(), QStringLiteral("Azure.en-US-JennyNeural"));
        QVERIFY(!f.screen->editing());
        QVERIFY(spinUntil([&] { return f.t.service.requestsTo("GET", "/tts").size() == 1; }));
        QVERIFY(f.snacks().isEmpty());
    }

    void saveFailureKeepsTheEditor()
    {
        Fixture f;
        // The 404 reply becomes the generic "Save failed." snack; the server message is not shown.
        f.t.service.onJson("PUT", "/tts/11", QJsonObject{{"message", "gone"}}, 404);
        f.screen->edit(0);
        f.screen->setText("Changed");
        syncAwait(f.screen->saveAsync());
        QCOMPARE(f.snacks(), QStringList{"Save failed."});
        QVERIFY(f.screen->editing());
        QCOMPARE(f.screen->name(), QStringLiteral("Known"));
        QCOMPARE(f.screen->text(), QStringLiteral("Changed"));
        QVERIFY(!f.screen->saving());
    }

    void editAndUpdate()
    {
        Fixture f;
        f.t.service.onJson("PUT", "/tts/11", QJsonObject{});
        f.screen->edit(0);
        QVERIFY(f.screen->editing());
        QCOMPARE(f.screen->name(), QStringLiteral("Known"));
        QCOMPARE(f.screen->text(), QStringLiteral("Hello"));
        // Amy's voice sits at index 1 of the selector.
        QCOMPARE(f.screen->voiceIndex(), 1);
        syncAwait(f.screen->saveAsync());
        const auto puts = f.t.service.requestsTo("PUT", "/tts/11");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().body, QByteArray(R"({"name":"Known","text":"Hello","voice":"AWS.Polly.Amy-Neural"})"));
        QVERIFY(!f.screen->editing());
        QCOMPARE(f.screen->text(), TtsScreenState::kDefaultText);
    }

    void unknownVoiceIsKeptAndSentBack()
    {
        Fixture f;
        f.t.service.onJson("PUT", "/tts/12", QJsonObject{});
        f.screen->edit(1);
        QCOMPARE(f.screen->voice(), QStringLiteral("Some.Other-Voice"));
        // The state keeps the raw voice string even though no selector entry matches it.
        QCOMPARE(f.screen->voiceIndex(), -1); // the selector shows no entry
        syncAwait(f.screen->saveAsync());
        QCOMPARE(f.t.service.requestsTo("PUT", "/tts/12").first().json().toObject().value("voice").toString(),
                 QStringLiteral("Some.Other-Voice"));
    }

    void absentVoiceOpensWithTheDefault()
    {
        Fixture f;
        // The selector is moved away from the default first, so the check below shows edit()
        // resets the voice rather than keeping index 2.
        f.screen->setVoiceIndex(2);
        f.screen->edit(2);
        QCOMPARE(f.screen->voice(), QStringLiteral("Telnyx.NaturalHD.andersen_johan"));
        QCOMPARE(f.screen->name(), QString());
        QCOMPARE(f.screen->text(), QStringLiteral("No voice, no name"));
    }

    void cancelEditEmptiesBothFields()
    {
        Fixture f;
        f.screen->edit(0);
        f.screen->cancelEdit();
        QVERIFY(!f.screen->editing());
        QCOMPARE(f.screen->name(), QString());
        QCOMPARE(f.screen->text(), QString());
        // The voice stays at the one loaded by edit(0).
        QCOMPARE(f.screen->voice(), QStringLiteral("AWS.Polly.Amy-Neural")); // the voice stays
    }

    void deleteRefetches()
    {
        Fixture f;
        f.t.service.onJson("DELETE", "/tts/13", QJsonObject{});
        // removeAsync takes a row index; row 2 is id 13.
        syncAwait(f.screen->removeAsync(2));
        QCOMPARE(f.t.service.requestsTo("DELETE", "/tts/13").size(), 1);
        QVERIFY(spinUntil([&] { return f.t.service.requestsTo("GET", "/tts").size() == 1; }));
        // A failed delete is silent and fetches nothing.
        f.t.service.clearRequests();
        f.t.service.onJson("DELETE", "/tts/11", QJsonObject{}, 500);
        syncAwait(f.screen->removeAsync(0));
        // The wait lets any refetch start before the count is checked.
        QTest::qWait(30);
        QCOMPARE(f.t.service.requestsTo("GET", "/tts").size(), 0);
        QVERIFY(f.snacks().isEmpty());
    }

    // Deleting the message being edited ends the edit mode, so "Update" cannot target it.
    void deletingTheEditedMessageEndsEditing()
    {
        Fixture f;
        f.t.service.onJson("DELETE", "/tts/11", QJsonObject{});
        f.t.service.onJson("POST", "/tts", withData(QJsonObject{{"id", 100}}));
        f.screen->edit(0);
        // Deleting the row being edited leaves edit mode, so the save below creates with POST
        // instead of updating with PUT.
        syncAwait(f.screen->removeAsync(0));
        QVERIFY(!f.screen->editing());
        QCOMPARE(f.screen->name(), QStringLiteral("Known")); // the texts stay
        syncAwait(f.screen->saveAsync());
        QCOMPARE(f.t.service.requestsTo("PUT", "/tts/11").size(), 0);
        QCOMPARE(f.t.service.requestsTo("POST", "/tts").size(), 1);
        // Deleting another message keeps the edit mode.
        spinUntil([&] { return f.screen->listPhase() == listphase::List; });
        f.screen->edit(1);
        f.t.service.onJson("DELETE", "/tts/13", QJsonObject{});
        // Row 2 (id 13) is not the edited row 1 (id 12), so edit mode stays.
        syncAwait(f.screen->removeAsync(2));
        QVERIFY(f.screen->editing());
    }

    // A second save while one runs sends nothing.
    void saveIsNotStartedTwice()
    {
        Fixture f;
        // The reply is held for 150 ms, so the second save() below runs while the first is still
        // in flight.
        f.t.service.on("POST", "/tts", ServiceDouble::Reply::json(withData(QJsonObject{{"id", 1}})).after(150));
        f.screen->setName("N");
        f.screen->save();
        QVERIFY(f.screen->saving());
        f.screen->save();
        QVERIFY(spinUntil([&] { return !f.screen->saving(); }));
        QCOMPARE(f.t.service.requestsTo("POST", "/tts").size(), 1);
    }

    // A save that ends after the user left the page changes nothing there and shows nothing.
    void saveEndingAfterLeaving()
    {
        Fixture f;
        f.t.service.on("POST", "/tts", ServiceDouble::Reply::json(QJsonObject{}, 500).after(100));
        f.screen->setName("N");
        f.screen->save();
        // Leaving while the 500 reply is still held; when it arrives, no snack appears.
        f.t.scope->router()->go(QStringLiteral("/dashboard"));
        QVERIFY(spinUntil([&] { return !f.screen->saving(); }));
        QVERIFY(f.snacks().isEmpty());
    }
};

QTEST_MAIN(TtsScreenTest)
#include "test_tts_screen.moc"
