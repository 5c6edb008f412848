// The bulk e-mail composer through its controller, against the service double.
#include "ui/campaigns/bulk_email_screen.h"

#include "core/feedback.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "widgets/date_time_picker/date_time_picker.h"
#include "support/local_zone.h"
#include "support/json_text.h"
#include "support/test_scope.h"
#include "support/sheet_answers.h"

#include <QScopeGuard>
#include <QTest>
#include <ctime>

// init gives each test a fresh signed-in scope and a clock fixed at 2026-03-07 08:05:30 local
// time. cleanup clears the clock before dropping the scope, so the fixed time does not reach other
// tests.
class EmailComposerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestScope> t;
    // The composer's clock returns this value, so a test may move it before opening the screen.
    QDateTime m_now;

    // The composer is built after the route is set to /email; unlike the branding editor, nothing
    // is awaited here.
    std::unique_ptr<BulkEmailScreenState> open()
    {
        t->scope->router()->go(QStringLiteral("/email"));
        return std::make_unique<BulkEmailScreenState>();
    }
    QStringList snacks() const { return t->snacks(); }
    // Ready to send: one recipient, a subject and a body.
    void fill(BulkEmailScreenState &s)
    {
        // Two addresses in one field become two recipients with a single addManual.
        s.setAddress(QStringLiteral("a@b.co, c@d.co"));
        s.addManual();
        // The subject and body carry padding that the send trims while the fields themselves keep
        // it.
        s.setSubject(QStringLiteral("  Hello "));
        s.setMessage(QStringLiteral(" Body text \n"));
    }
    // The date and time picker answers with this moment; nothing answers as a cancel.
    static QVariant moment(QDate date, QTime time)
    {
        // The picker's answer is an ISO date plus separate hour and minute fields.
        return QVariantMap{{"date", date.toString(Qt::ISODate)}, {"hour", time.hour()}, {"minute", time.minute()}};
    }
    void answerPicker(std::optional<QVariant> answer)
    {
        // The answer is captured by value, so it outlives this call. Every other sheet, or an
        // empty optional, gets an empty QVariant.
        sheetAnswers(t->scope->sheets()).answer = [=](Sheets::Sheet url, const QVariantMap &) -> QVariant {
            return url == Sheets::Sheet::DateTimePicker && answer ? *answer : QVariant();
        };
    }

private slots:
    void init()
    {
        t = std::make_unique<TestScope>();
        t->signIn();
        // Thirty seconds into 08:05; scheduleInThePastOrCancelled relies on these seconds.
        m_now = QDateTime(QDate(2026, 3, 7), QTime(8, 5, 30), Qt::LocalTime);
        BulkEmailScreenState::setClock([this] { return m_now; });
        // Opening the composer also loads branding, so every test serves an empty record for it.
        t->service.onJson("GET", "/email/branding", QJsonObject{{"data", QJsonObject{}}});
    }
    void cleanup()
    {
        // The clock is cleared while the scope still exists.
        BulkEmailScreenState::setClock({});
        t.reset();
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("mixed separators, duplicates and rubbish")
            << "a@b.co, x@y.io;q@w.de\nbad a@b.co\t;; A@B.CO" << QStringList{"a@b.co", "x@y.io", "q@w.de", "A@B.CO"};
        QTest::newRow("trailing dot in the domain after a dot passes") << "a@b.c." << QStringList{"a@b.c."};
        QTest::newRow("domain ending in its only dot fails") << "a@b." << QStringList{};
        QTest::newRow("no dot in the domain") << "a@localhost" << QStringList{};
        // Each token has two at signs, so neither passes.
        QTest::newRow("two at signs") << "a@@b.c a@b@c.d" << QStringList{};
        // A leading dot in the local part and letters outside ASCII are both accepted.
        QTest::newRow("dots, a leading dot, other scripts") << "first.last@mail.example.org .a@b.c ü@例え.jp"
                                                           << QStringList{"first.last@mail.example.org", ".a@b.c", "ü@例え.jp"};
        QTest::newRow("nothing before the at") << "@b.c" << QStringList{};
        // Quotes in the local part are accepted.
        QTest::newRow("quotes pass") << "\"a\"@b.c" << QStringList{"\"a\"@b.c"};
        // White space beyond ASCII separates too: no-break, em, ideographic spaces, line separator.
        QTest::newRow("unicode white space splits")
            << QStringLiteral("a@b.co\u00A0c@d.co\u2003e@f.co\u3000g@h.co\u2028i@j.co")
            << QStringList{"a@b.co", "c@d.co", "e@f.co", "g@h.co", "i@j.co"};
        QTest::newRow("em space inside an address") << QStringLiteral("ann\u2003lee@b.co") << QStringList{"lee@b.co"};
    }
    void addresses()
    {
        QFETCH(QString, pasted);
        QFETCH(QStringList, listed);
        auto s = open();
        s->setAddress(pasted);
        s->addManual();
        QCOMPARE(s->recipients(), listed);
        // The field is emptied after every add, and the snack shows only when nothing valid was
        // found.
        QCOMPARE(s->address(), QString());
        QCOMPARE(snacks(), listed.isEmpty() ? QStringList{"Enter a valid email address."} : QStringList{});
    }

    // The address check itself refuses any Unicode white space, whatever reaches it.
    void addressCheckRefusesUnicodeSpace()
    {
        // The pattern is checked on its own here, apart from the splitting done by addManual.
        for (const QString &spaced : {QStringLiteral("ann\u2003lee@b.co"), QStringLiteral("a@b\u00A0c.co"),
                                      QStringLiteral("a@b.c\u202Fo"), QStringLiteral("a@b.co\u3000")})
            QVERIFY2(!bulkemail::emailRe().match(spaced).hasMatch(), qPrintable(spaced));
        // An ordinary address still matches, so the refusals above come from the spaces.
        QVERIFY(bulkemail::emailRe().match(QStringLiteral("ann.lee@b.co")).hasMatch());
    }

    void alreadyListedShowsTheSnackAndCountsFollow()
    {
        auto s = open();
        s->setAddress(QStringLiteral("a@b.co"));
        s->addManual();
        QCOMPARE(s->recipientCount(), QStringLiteral("1 recipient"));
        // Both entries are already listed, so nothing is added, and the same snack as for an
        // invalid address appears.
        s->setAddress(QStringLiteral(" a@b.co ,a@b.co "));
        s->addManual();
        QCOMPARE(snacks(), QStringList{"Enter a valid email address."});
        QCOMPARE(s->address(), QString());
        s->setAddress(QStringLiteral("c@d.co"));
        s->addManual();
        QCOMPARE(s->recipientCount(), QStringLiteral("2 recipients"));
        // Removal goes by the exact listed text.
        s->remove(QStringLiteral("a@b.co"));
        QCOMPARE(s->recipients(), QStringList{"c@d.co"});
        // A blank field adds nothing and says nothing.
        s->setAddress(QStringLiteral("   "));
        s->addManual();
        // The snack count is still one, from the duplicate above.
        QCOMPARE(snacks().size(), 1);
    }

    void checksInOrder()
    {
        auto s = open();
        // An invalid address in the field and nobody listed: the snack, then the banner.
        s->setAddress(QStringLiteral("nope"));
        // Submit first tries to add what is in the field. The invalid text raises the snack, and
        // with no one listed the banner follows.
        syncAwait(s->submitAsync());
        QCOMPARE(snacks(), QStringList{"Enter a valid email address."});
        QCOMPARE(s->banner(), QStringLiteral("Add at least one recipient email."));
        QVERIFY(!s->bannerOk());
        s->setAddress(QStringLiteral("a@b.co"));
        s->setSubject(QStringLiteral("Hi"));
        s->setMessage(QStringLiteral("   "));
        syncAwait(s->scheduleAsync());
        QCOMPARE(s->recipients(), QStringList{"a@b.co"});
        QCOMPARE(s->banner(), QStringLiteral("Add a subject and message body."));
        QVERIFY(sheetAnswers(t->scope->sheets()).shown.isEmpty());
        QVERIFY(t->service.requestsTo("POST", "/email/send").isEmpty());
    }

    void sendBanners_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("ok");
        // ok is false only when nothing was sent; a partial failure still counts as ok and names
        // the failed count.
        QTest::newRow("all sent") << QJsonObject{{"sent", 2}, {"recipients", 2}, {"failed", 0}} << "Sent 2/2 emails." << true;
        QTest::newRow("some failed") << QJsonObject{{"sent", 3}, {"recipients", 4}, {"failed", 1}}
                                     << "Sent 3/4 emails · 1 failed." << true;
        // failed is absent, and the banner simply leaves the failed part out.
        QTest::newRow("none sent") << QJsonObject{{"sent", 0}, {"recipients", 2}} << "Sent 0/2 emails." << false;
    }
    void sendBanners()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, banner);
        QFETCH(bool, ok);
        t->service.onJson("POST", "/email/send", reply);
        auto s = open();
        fill(*s);
        syncAwait(s->submitAsync());
        QCOMPARE(s->banner(), banner);
        QCOMPARE(s->bannerOk(), ok);
        QVERIFY(!s->busy());
        // The body holds the recipient list with the trimmed subject and message.
        QCOMPARE(t->service.last().body, j("{'recipients':['a@b.co','c@d.co'],'subject':'Hello','body':'Body text'}"));
        // Nothing is cleared for the next campaign.
        QCOMPARE(s->recipients().size(), 2);
        // The subject field keeps its padding after the send.
        QCOMPARE(s->subject(), QStringLiteral("  Hello "));
    }

    void errorPriority_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sendText");
        QTest::addColumn<QString>("scheduleText");
        // A send shows the first entry of an errors array; a schedule shows the message instead.
        // The code field is not shown by either.
        QTest::newRow("errors list and message")
            << j("{'errors':['Bad address x'],'message':'Invalid.','code':'plan_upgrade_required'}") << "Bad address x" << "Invalid.";
        // An errors object is not a list, so the message is used for both.
        QTest::newRow("errors object is ignored")
            << j("{'errors':{'subject':['Required']},'message':'Invalid.'}") << "Invalid." << "Invalid.";
        QTest::newRow("empty errors list") << j("{'errors':[],'message':'Invalid.'}") << "Invalid." << "Invalid.";
        // With neither an errors list nor a message, each action falls back to its own text; a
        // body that is not JSON is treated the same way.
        QTest::newRow("nothing known")
            << j("{'error':'x'}") << "Send failed. Check the Brevo SMTP settings." << "Could not schedule.";
        QTest::newRow("not an object") << QByteArray("<html>") << "Send failed. Check the Brevo SMTP settings."
                                       << "Could not schedule.";
    }
    void errorPriority()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, sendText);
        QFETCH(QString, scheduleText);
        t->service.on("POST", "/email/send", answer(422, body));
        t->service.on("POST", "/email/schedule", answer(422, body));
        auto s = open();
        fill(*s);
        syncAwait(s->submitAsync());
        QCOMPARE(s->banner(), sendText);
        QVERIFY(!s->bannerOk());
        QVERIFY(!s->busy());
        // 2026-03-08 09:00 is a day after the fixed now, so the schedule gets as far as the
        // service and fails on the 422.
        answerPicker(moment(QDate(2026, 3, 8), QTime(9, 0)));
        syncAwait(s->scheduleAsync());
        QCOMPARE(s->banner(), scheduleText);
        QVERIFY(!s->busy());
    }

    void schedules()
    {
        t->service.onJson("POST", "/email/schedule", QJsonObject{{"recipients", 2}});
        auto s = open();
        fill(*s);
        QVariantMap props;
        // The props passed to the sheet are captured, to check the range and start the picker is
        // given.
        sheetAnswers(t->scope->sheets()).answer = [&](Sheets::Sheet, const QVariantMap &p) -> QVariant {
            props = p;
            return moment(QDate(2026, 3, 7), QTime(9, 5));
        };
        syncAwait(s->scheduleAsync());
        // The picker runs from today to the same date a year on. Its initial time, 09:05, is an
        // hour after the fixed 08:05:30, to the minute.
        QCOMPARE(props.value("first").toString(), QStringLiteral("2026-03-07"));
        QCOMPARE(props.value("last").toString(), QStringLiteral("2027-03-07"));
        QCOMPARE(props.value("initial").toString(), QStringLiteral("2026-03-07T09:05"));
        // The recipient count in the banner comes from the reply.
        QCOMPARE(s->banner(), QStringLiteral("Scheduled for 2026-03-07 09:05 — 2 recipient(s). We'll email you when it sends."));
        QVERIFY(s->bannerOk());
        const QJsonObject sent = t->service.last().json().toObject();
        QCOMPARE(sent.value("send_at").toString().left(16), QStringLiteral("2026-03-07T09:05"));
        QCOMPARE(sent.value("subject").toString(), QStringLiteral("Hello"));
    }

    // In New York the night of 8 March 2026 skips 2:00-3:00: 2:30 picked at 1:00 is 3:30 EDT, ahead
    // of now, and goes out as 07:30Z (not refused as past, not sent as 02:30Z).
    void scheduleInsideTheSpringForwardHour()
    {
        const LocalZone zone("America/New_York");
        t->service.onJson("POST", "/email/schedule", QJsonObject{{"recipients", 2}});
        // 1:00 on the night of the change, an hour before the skipped span.
        m_now = QDateTime(QDate(2026, 3, 8), QTime(1, 0), Qt::LocalTime);
        auto s = open();
        fill(*s);
        answerPicker(moment(QDate(2026, 3, 8), QTime(2, 30)));
        syncAwait(s->scheduleAsync());
        // The banner shows the time as it really falls, 03:30, not the picked 02:30.
        QCOMPARE(s->banner(), QStringLiteral("Scheduled for 2026-03-08 03:30 — 2 recipient(s). We'll email you when it sends."));
        const auto posts = t->service.requestsTo("POST", "/email/schedule");
        QCOMPARE(posts.size(), 1);
        // 3:30 EDT is UTC−4, which gives 07:30Z.
        QCOMPARE(posts.first().json().toObject().value("send_at").toString(), QStringLiteral("2026-03-08T07:30:00.000Z"));
    }

    void scheduleInThePastOrCancelled()
    {
        auto s = open();
        fill(*s);
        // The current minute has begun 30 s ago: earlier than now.
        answerPicker(moment(QDate(2026, 3, 7), QTime(8, 5)));
        // 08:05:00 is before 08:05:30, so it is refused as past and no request is made.
        syncAwait(s->scheduleAsync());
        QCOMPARE(s->banner(), QStringLiteral("Pick a time in the future."));
        QVERIFY(!s->bannerOk());
        answerPicker(std::nullopt);
        // An empty picker answer counts as a cancel.
        syncAwait(s->scheduleAsync());
        // Cancelling leaves the last banner and sends nothing.
        QCOMPARE(s->banner(), QStringLiteral("Pick a time in the future."));
        QVERIFY(t->service.requestsTo("POST", "/email/schedule").isEmpty());
    }

    void draftFillsOnlyAnEmptySubject()
    {
        t->service.onJson("POST", "/ai/draft-email",
                          QJsonObject{{"data", QJsonObject{{"subject", "Drafted"}, {"body", "Drafted body"}}}});
        auto s = open();
        // With no keywords, only the snack shows and no request is made.
        syncAwait(s->draftAsync());
        QCOMPARE(snacks(), QStringList{"Type keywords for the email (e.g. “monthly newsletter, product update”)."});
        QVERIFY(t->service.requestsTo("POST", "/ai/draft-email").isEmpty());

        s->setKeywords(QStringLiteral("  spring sale "));
        s->setSubject(QStringLiteral("Mine"));
        s->setMessage(QStringLiteral("old"));
        syncAwait(s->draftAsync());
        // The keywords are trimmed into the prompt, which is sent with a professional tone.
        QCOMPARE(t->service.last().body, j("{'prompt':'Write an email about: spring sale','tone':'professional'}"));
        // The draft replaced the old body but left the subject alone, because the subject was
        // filled.
        QCOMPARE(s->subject(), QStringLiteral("Mine"));
        QCOMPARE(s->message(), QStringLiteral("Drafted body"));
        // A subject of spaces only counts as empty, so the next draft fills it.
        s->setSubject(QStringLiteral("  "));
        syncAwait(s->draftAsync());
        QCOMPARE(s->subject(), QStringLiteral("Drafted"));
        QVERIFY(!s->drafting());
    }

    void draftFailure()
    {
        t->service.onJson("POST", "/ai/draft-email", QJsonObject{{"message", "no key"}}, 500);
        auto s = open();
        s->setKeywords(QStringLiteral("x"));
        s->setMessage(QStringLiteral("keep"));
        syncAwait(s->draftAsync());
        QCOMPARE(snacks(), QStringList{"AI draft failed. Check the OpenAI key."});
        // A failed draft leaves the message as it was.
        QCOMPARE(s->message(), QStringLiteral("keep"));
        QVERIFY(!s->drafting());
    }

    void insertSavedText()
    {
        auto s = open();
        // In an empty body, the saved text stands alone.
        s->insertSaved(QVariantMap{{"text", "Saved"}});
        QCOMPARE(s->message(), QStringLiteral("Saved"));
        s->setMessage(QStringLiteral("  Hello  \n"));
        s->insertSaved(QVariantMap{{"text", "Saved"}});
        // In a non-empty body, the text is trimmed and the saved text goes after a blank line: "
        // Hello  \n" becomes "Hello\n\nSaved".
        QCOMPARE(s->message(), QStringLiteral("Hello\n\nSaved"));
        s->setMessage(QString());
        s->insertSaved(QVariantMap{{"name", "no text"}});
        // A saved entry without a text key changes nothing.
        QCOMPARE(s->message(), QString());
    }

    void brandingBanner_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("custom");
        QTest::newRow("default") << QJsonObject{{"is_custom", false}, {"brand_name", "Acme"}}
                                 << "Using default Orvinta branding · tap to customise" << false;
        QTest::newRow("custom") << QJsonObject{{"is_custom", true}, {"brand_name", "Acme"}}
                                << "Sending as “Acme” · tap to edit branding" << true;
        // An empty brand name reads as "your brand".
        QTest::newRow("custom without a name") << QJsonObject{{"is_custom", true}, {"brand_name", ""}}
                                               << "Sending as “your brand” · tap to edit branding" << true;
        // is_custom has to be a JSON true; the number 1 counts as default branding.
        QTest::newRow("is_custom not a bool") << QJsonObject{{"is_custom", 1}}
                                              << "Using default Orvinta branding · tap to customise" << false;
    }
    void brandingBanner()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, text);
        QFETCH(bool, custom);
        t->service.onJson("GET", "/email/branding", QJsonObject{{"data", record}});
        auto s = open();
        // The banner is tested only once branding has loaded.
        QVERIFY(spinUntil([&] { return s->brandingReady(); }));
        QCOMPARE(s->brandingText(), text);
        QCOMPARE(s->brandingCustom(), custom);
        s->openBranding();
        QCOMPARE(t->scope->router()->location(), QStringLiteral("/email-branding"));
        // Opening branding pushes the editor over the composer, making a stack of two that the
        // editor's save can pop back from.
        QCOMPARE(t->scope->router()->depth(), 2);
    }

    void noBrandingBannerWhenItFails()
    {
        t->service.onJson("GET", "/email/branding", QJsonObject{{"message", "x"}}, 500);
        auto s = open();
        QTest::qWait(100);
        // A failed branding load leaves the banner unready and its text empty.
        QVERIFY(!s->brandingReady());
        QCOMPARE(s->brandingText(), QString());
    }

    void leftScreenWritesNothing()
    {
        // The reply is held back 150 ms, so the route can change while the request is in flight.
        t->service.on("POST", "/email/send", ServiceDouble::Reply::json(QJsonObject{{"sent", 1}}).after(150));
        auto s = open();
        fill(*s);
        // submit is not awaited; busy is already true right after it.
        s->submit();
        QVERIFY(s->busy());
        t->scope->router()->go(QStringLiteral("/dashboard"));
        // 300 ms outlasts the 150 ms delay, so the reply has arrived before the check.
        QTest::qWait(300);
        // A reply that arrives after the screen was left sets no banner.
        QCOMPARE(s->banner(), QString());
    }
};

// Only the controller is driven, with no window, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(EmailComposerTest)
#include "test_email_composer.moc"
