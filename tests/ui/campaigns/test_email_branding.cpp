// The e-mail branding editor through its controller, against the service double.
#include "ui/campaigns/email_branding_screen.h"

#include "core/feedback.h"
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "support/json_text.h"
#include "support/test_scope.h"

#include <QSignalSpy>
#include <QTest>

// init gives each test a fresh signed-in TestScope, and cleanup drops it, so routes registered on
// the service double and the router's location do not carry over between tests.
class EmailBrandingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestScope> t;

    // The editor pushed over the composer, loaded.
    std::unique_ptr<EmailBrandingScreenState> open(bool pushed = true)
    {
        // Pushed over /email, the editor sits one level above the composer, so a save can pop back
        // to it. Opened with go, it is the only page, which
        // deletedLogoIsSentEmptyAndTheOnlyPageStays relies on.
        if (pushed) {
            t->scope->router()->go(QStringLiteral("/email"));
            t->scope->router()->push(QStringLiteral("/email-branding"));
        } else {
            t->scope->router()->go(QStringLiteral("/email-branding"));
        }
        // The state is built after the route is set, and its load is awaited. A load still running
        // when spinUntil gives up yields nullptr, which each test's QVERIFY(s) catches.
        auto s = std::make_unique<EmailBrandingScreenState>();
        if (!spinUntil([&] { return !s->loading(); }))
            return nullptr;
        return s;
    }
    void serve(const QJsonObject &record)
    {
        // The record is wrapped in a data envelope as the GET reply.
        t->service.onJson("GET", "/email/branding", QJsonObject{{"data", record}});
    }

private slots:
    void init()
    {
        t = std::make_unique<TestScope>();
        t->signIn();
    }
    void cleanup() { t.reset(); }

    void defaultsWithoutColours()
    {
        // With no colours stored, both fall back to the defaults: indigo, which matches swatch 0,
        // and the orange at swatch 6.
        serve(QJsonObject{{"brand_name", "Acme"}});
        auto s = open();
        QVERIFY(s);
        QVERIFY(!s->loadFailed());
        QCOMPARE(s->brandName(), QStringLiteral("Acme"));
        QCOMPARE(s->primaryColor(), QStringLiteral("#6366F1"));
        QCOMPARE(s->accentColor(), QStringLiteral("#F97316"));
        QCOMPARE(s->primaryIndex(), 0);
        QCOMPARE(s->accentIndex(), 6);
        // No default_from was served, so the parentheses in the label stay empty.
        QCOMPARE(s->replyToLabel(), QStringLiteral("Reply-to email (defaults to )"));
        QCOMPARE(s->logoButtonText(), QStringLiteral("Upload logo"));
        // A successful load allows saving even though only the name was given.
        QVERIFY(s->canSave());
    }

    // A stored colour is held as it came (the swatch match ignores case); one that is not a colour
    // text selects no swatch and is drawn with the default.
    void colours_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("drawn");
        const QColor indigo(0x63, 0x66, 0xF1);
        // #8B5CF6 matches swatch 1, so it is both selected and drawn.
        QTest::newRow("upper case") << QJsonValue("#8B5CF6") << "#8B5CF6" << 1 << QColor(0x8B, 0x5C, 0xF6);
        QTest::newRow("lower case matches, kept as stored") << QJsonValue("#6366f1") << "#6366f1" << 0 << indigo;
        QTest::newRow("outside the nine") << QJsonValue("#123456") << "#123456" << -1 << QColor(0x12, 0x34, 0x56);
        // Eight hex digits are read alpha first: 80 becomes the alpha and 123456 the colour.
        QTest::newRow("with alpha") << QJsonValue("#80123456") << "#80123456" << -1 << QColor(0x12, 0x34, 0x56, 0x80);
        // The text is held as stored, but a colour name is not drawn, so the default indigo is
        // shown.
        QTest::newRow("a name") << QJsonValue("blue") << "blue" << -1 << indigo;
        QTest::newRow("too short") << QJsonValue("#12345") << "#12345" << -1 << indigo;
        QTest::newRow("not hex") << QJsonValue("#GGGGGG") << "#GGGGGG" << -1 << indigo;
        QTest::newRow("no hash") << QJsonValue("6366F1") << "6366F1" << -1 << indigo;
        // Leading space is not trimmed, so the text neither matches a swatch nor parses as a
        // colour.
        QTest::newRow("spaces kept") << QJsonValue(" #8B5CF6") << " #8B5CF6" << -1 << indigo;
        QTest::newRow("empty") << QJsonValue("") << "" << -1 << indigo;
        // A non-string value counts as absent, so the default text is held, and that text matches
        // swatch 0.
        QTest::newRow("a number: absent") << QJsonValue(42) << "#6366F1" << 0 << indigo;
        QTest::newRow("null: absent") << QJsonValue(QJsonValue::Null) << "#6366F1" << 0 << indigo;
    }
    void colours()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, held);
        QFETCH(int, index);
        QFETCH(QColor, drawn);
        // Only primary_color is served; every other field takes its default.
        serve(QJsonObject{{"primary_color", stored}});
        auto s = open();
        QVERIFY(s);
        QCOMPARE(s->primaryColor(), held);
        QCOMPARE(s->primaryIndex(), index);
        // primary() is the colour actually drawn, which can differ from the held text.
        QCOMPARE(s->primary(), drawn);
    }

    // Only a rename: both colours go back exactly as stored, even in forms the swatches do not know.
    void oddColoursSavedBackUnchanged()
    {
        serve(QJsonObject{{"brand_name", "Acme"}, {"primary_color", "6366F1"}, {"accent_color", "rgb(1, 2, 3)"}});
        t->service.onJson("POST", "/email/branding", QJsonObject{{"data", QJsonObject{{"is_custom", true}}}});
        auto s = open();
        QVERIFY(s);
        s->setBrandName(QStringLiteral("Acme Ltd"));
        // syncAwait runs the save to its end, so the request list can be read straight after it.
        syncAwait(s->saveAsync());
        const auto posts = t->service.requestsTo("POST", "/email/branding");
        QCOMPARE(posts.size(), 1);
        const QJsonObject sent = posts.first().json().toObject();
        QCOMPARE(sent.value("primary_color").toString(), QStringLiteral("6366F1"));
        QCOMPARE(sent.value("accent_color").toString(), QStringLiteral("rgb(1, 2, 3)"));
    }

    void saveTrimsInKeyOrderInvalidatesAndPops()
    {
        // Every text field is padded, to show which fields the save trims and which it does not.
        serve(QJsonObject{{"brand_name", "  Acme  "},
                          {"reply_to", " hi@acme.test "},
                          {"contact_phone", " +1 555 "},
                          {"contact_address", " 1 Main St "},
                          {"website", " acme.test "},
                          {"logo_url", " https://cdn.acme.test/logo.png "},
                          {"primary_color", "#6366f1"},
                          {"footer_note", " bye "},
                          {"signature", " Ada "},
                          {"default_from", "noreply@orvinta.test"}});
        t->service.onJson("POST", "/email/branding", QJsonObject{{"data", QJsonObject{{"is_custom", true}}}});
        auto *provider = t->scope->providers()->emailBrandingProvider();
        // The provider is watched and brought to Ready before the editor opens, so the refetch
        // after the save shows up as an extra GET.
        auto watch = provider->watch();
        QVERIFY(spinUntil([&] { return provider->status() == AsyncProviderBase::Ready; }));
        auto s = open();
        QVERIFY(s);
        // default_from feeds only this label and is never part of the posted body.
        QCOMPARE(s->replyToLabel(), QStringLiteral("Reply-to email (defaults to noreply@orvinta.test)"));
        QCOMPARE(s->logoButtonText(), QStringLiteral("Replace logo"));
        s->setAccentColor(QStringLiteral("#10B981"));
        // The GET count is taken just before the save, so any later fetch can be told apart from
        // the first load.
        const int gets = int(t->service.requestsTo("GET", "/email/branding").size());
        syncAwait(s->saveAsync());
        const auto posts = t->service.requestsTo("POST", "/email/branding");
        QCOMPARE(posts.size(), 1);
        // Keys go out in a fixed order. All text fields are trimmed except logo_url, which keeps
        // its spaces. The untouched lowercase primary stays lowercase, and default_from is left
        // out.
        QCOMPARE(posts.first().body,
                 j("{'brand_name':'Acme','reply_to':'hi@acme.test','contact_phone':'+1 555',"
                   "'contact_address':'1 Main St','website':'acme.test',"
                   "'logo_url':' https://cdn.acme.test/logo.png ','primary_color':'#6366f1',"
                   "'accent_color':'#10B981','footer_note':'bye','signature':'Ada'}"));
        // The save invalidates the provider, which then fetches the branding again.
        QVERIFY(spinUntil([&] { return t->service.requestsTo("GET", "/email/branding").size() > gets; }));
        QCOMPARE(t->snacks(), QStringList{QStringLiteral("Branding saved.")});
        // The editor pops back to the composer it was pushed over.
        QCOMPARE(t->scope->router()->location(), QStringLiteral("/email"));
    }

    void deletedLogoIsSentEmptyAndTheOnlyPageStays()
    {
        serve(QJsonObject{{"logo_url", "https://cdn.acme.test/logo.png"}});
        t->service.onJson("POST", "/email/branding", QJsonObject{{"data", QJsonObject{}}});
        auto s = open(false);
        QVERIFY(s);
        s->removeLogo();
        // removeLogo clears the URL locally, and the button text follows it back to "Upload logo".
        QCOMPARE(s->logoUrl(), QString());
        QCOMPARE(s->logoButtonText(), QStringLiteral("Upload logo"));
        // With no brand name stored, the preview shows the default name.
        QCOMPARE(s->previewName(), QStringLiteral("Orvinta"));
        syncAwait(s->saveAsync());
        // The removed logo is sent as an empty string rather than left out of the body.
        QCOMPARE(t->service.last().json().toObject().value("logo_url"), QJsonValue(""));
        // Opened with go, the editor has no page beneath it, so it stays where it is after the
        // save.
        QCOMPARE(t->scope->router()->location(), QStringLiteral("/email-branding"));
        QVERIFY(!s->saving());
    }

    void failedLoadTurnsSavingOff()
    {
        t->service.onJson("GET", "/email/branding", QJsonObject{{"message", "down"}}, 500);
        auto s = open();
        QVERIFY(s);
        QVERIFY(s->loadFailed());
        QVERIFY(!s->canSave());
        // A failed load still leaves the default colours in place.
        QCOMPARE(s->primaryColor(), QStringLiteral("#6366F1"));
        // Both the awaited save and the fire-and-forget save are tried. The short wait gives the
        // second one time to post, yet neither reaches the service.
        syncAwait(s->saveAsync());
        s->save();
        QTest::qWait(50);
        QVERIFY(t->service.requestsTo("POST", "/email/branding").isEmpty());
    }

    void failedSaveKeepsTheForm()
    {
        serve(QJsonObject{{"brand_name", "Acme"}});
        // A 422 reply makes the save fail after the request is sent.
        t->service.onJson("POST", "/email/branding", QJsonObject{{"message", "no"}}, 422);
        auto s = open();
        QVERIFY(s);
        s->setBrandName(QStringLiteral("Acme 2"));
        syncAwait(s->saveAsync());
        QCOMPARE(t->snacks(), QStringList{QStringLiteral("Save failed.")});
        // The failed save keeps the edited name and does not reload the stored one.
        QCOMPARE(s->brandName(), QStringLiteral("Acme 2"));
        QVERIFY(!s->saving());
        // A failed save does not pop, so the editor stays open for another try.
        QCOMPARE(t->scope->router()->location(), QStringLiteral("/email-branding"));
    }

    void previewFollowsTheName()
    {
        serve(QJsonObject{});
        auto s = open();
        QVERIFY(s);
        QCOMPARE(s->previewName(), QStringLiteral("Orvinta"));
        // The spy is attached after loading, so only the rename is counted.
        QSignalSpy changed(s.get(), &EmailBrandingScreenState::fieldsChanged);
        s->setBrandName(QStringLiteral("  Zed "));
        // Exactly one fieldsChanged signal fires per edit.
        QCOMPARE(changed.count(), 1);
        // The preview uses the trimmed name, while the field itself keeps the spaces.
        QCOMPARE(s->previewName(), QStringLiteral("Zed"));
    }

    void logoLoadedOnlyOverHttp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("https") << "https://cdn.acme.test/logo.png" << true;
        QTest::newRow("http") << "http://cdn.acme.test/logo.png" << true;
        // The scheme is compared without regard to case.
        QTest::newRow("upper-case scheme") << "HTTPS://cdn.acme.test/l.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/Orvinta/app/OrvintaApp.qml" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("relative") << "logo.png" << false;
        // An http(s) scheme with no host is refused as well.
        QTest::newRow("no host") << "https:///logo.png" << false;
    }
    void logoLoadedOnlyOverHttp()
    {
        QFETCH(QString, url);
        QFETCH(bool, loaded);
        serve(QJsonObject{{"logo_url", url}});
        auto s = open();
        QVERIFY(s);
        // logoUrl holds the text as stored whether or not it is loaded.
        QCOMPARE(s->logoUrl(), url);
        // A refused URL yields an empty logoSource, so nothing is loaded from it.
        QCOMPARE(!s->logoSource().isEmpty(), loaded);
    }

    void colourConversion()
    {
        // The second argument is the fallback, used when the text does not parse.
        QCOMPARE(branding::colourOf(QStringLiteral("#6366F1"), Qt::black), QColor(0x63, 0x66, 0xF1));
        // #AARRGGBB: the first pair is the alpha.
        QCOMPARE(branding::colourOf(QStringLiteral("#806366F1"), Qt::black), QColor(0x63, 0x66, 0xF1, 0x80));
        QCOMPARE(branding::colourOf(QStringLiteral("oops"), Qt::black), QColor(Qt::black));
        // The swatch match ignores case; #0f172a is the ninth and last swatch, at index 8.
        QCOMPARE(branding::swatchIndex(QStringLiteral("#0f172a")), 8);
    }
};

// Only the controller is driven, with no window, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(EmailBrandingTest)
#include "test_email_branding.moc"
