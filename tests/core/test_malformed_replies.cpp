/*
 * Runs every SessionNotifier operation and every data provider against a service double that gives
 * the same reply to every request, one reply per test row. The rows cover unparsable bodies,
 * wrongly shaped JSON, broken transfers, a stall, a redirect, error statuses and an answer that
 * comes late. Each row's Kind flags say which shape facts its reply has. Each operation or
 * provider carries a Need bit set. mustFail combines the two to decide whether a failure was
 * required. runOp and watchProvider capture what happened, the two test slots check it and count
 * mismatches per row in a Tally, and cleanupTestCase prints the totals once all rows are done. The
 * late row instead goes through lateAttempts and LateServer, which retry with a longer connect
 * deadline when the machine was too slow to judge.
 */
#include "support/test_scope.h"
#include "support/wire_faults.h"

#include "core/providers/activity_provider.h"
#include "core/providers/data_providers.h"

#include <QElapsedTimer>
#include <QMap>
#include <QTest>
#include <functional>

using Reply = ServiceDouble::Reply;

namespace {
// Texts for the calls below (a string literal inside a co_await trips GCC 12).
QString S(const char *text)
{
    // Latin-1 conversion is enough because every text passed in is plain ASCII.
    return QString::fromLatin1(text);
}
} // namespace

// Every operation and data provider against a server that answers every request with the same
// malformed reply: no crash, no hang, no false success.
class MalformedRepliesTest : public QObject
{
    Q_OBJECT

    // What an operation needs from a 2xx reply; without it the operation must fail.
    enum Need {
        // The flags are distinct powers of two, so an operation's needs is their OR; for example
        // Object | Token | User is 2 | 32 | 16 = 50. Anything (0) means no shape check at all, so
        // only failure rows demand a failure.
        Anything = 0,
        NeverFails = 1, // swallows every failure (logout, reportCountry)
        Object = 2,     // the body is an object
        Data = 4,       // `data` is an object
        ListData = 8,   // `data`, when present, is a list
        User = 16,      // `user` is an object
        Token = 32,     // `token` is a text
        TokenIfAny = 64, // `token`, when present and not null, is a text
        Bytes = 128      // the raw body, not JSON
    };

    struct Op
    {
        const char *name;
        // Kept as int because OR-ing enumerators yields int, not Need.
        int needs;
        // Only starts the call; runOp awaits the returned task, so whatever it throws surfaces
        // there.
        std::function<QCoro::Task<>(SessionNotifier *)> run;
    };

    // One kind of bad reply, with the facts about its shape that mustFail tests against an
    // operation's needs.
    struct Kind
    {
        QString name;
        Reply reply;
        bool failure; // a request failure whatever the operation
        // Filled positionally in kinds(). dataNotList is set only where `data` is present and not
        // a list, so an absent or null `data` still satisfies ListData.
        bool objectBody, hasDataObject, dataNotList, hasUser, tokenPresent;
        // Brace initialisers that give only the first eight fields leave this false; only the late
        // row sets it.
        bool answered = false; // the server answers in time, so no time-out
    };

    // What went wrong, per kind of reply, for the table printed at the end.
    struct Tally
    {
        // Counters per reply kind; one run can raise several of them.
        int runs = 0, falseSuccess = 0, notRequestFailure = 0, timedOutAnswered = 0, unexpected = 0, session = 0;
    };
    // Both test slots use the same row names, so an operation row and a provider row of the same
    // kind add to one Tally.
    QMap<QString, Tally> m_tally;
    // QMap iterates sorted by key, so this list keeps the order in which kinds were first met, for
    // the printed table.
    QStringList m_order;
    Tally &tally(const QString &kind)
    {
        // Records the kind only once; operator[] below default-constructs a zeroed Tally on first
        // use.
        if (!m_tally.contains(kind))
            m_order << kind;
        return m_tally[kind];
    }

    // Builds a fresh list on each call. The lambdas capture `to` and `at` by value, so they stay
    // valid after this returns.
    static QList<Op> operations()
    {
        // A fixed UTC moment, used only as the time for the scheduling calls.
        const QDateTime at(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
        const QStringList to{QStringLiteral("+15550100")};
        return {
            {"login", Object | Token | User, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->login(S("a@b.c"), S("pw")); }},
            {"otpRequest", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->otpRequest(S("a@b.c")); }},
            {"otpLogin", Object | TokenIfAny, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->otpLogin(S("a@b.c"), S("123456")); }},
            {"register", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->registerAccount(S("A"), S("a@b.c"), S("pw"), S("")); }},
            {"verifyEmail", Object | TokenIfAny, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->verifyEmail(S("a@b.c"), S("1")); }},
            {"resendCode", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->resendCode(S("a@b.c")); }},
            {"forgotPassword", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->forgotPassword(S("a@b.c")); }},
            {"resetPassword", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->resetPassword(S("a@b.c"), S("1"), S("pw")); }},
            {"phoneSend", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->phoneSend(S("sms"), S("+15550100")); }},
            {"phoneVerify", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->phoneVerify(S("1")); }},
            {"logout", NeverFails, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->logout(); }},
            {"enable2fa", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->enable2fa(); }},
            {"confirm2fa", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->confirm2fa(S("1")); }},
            {"disable2fa", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->disable2fa(S("pw")); }},
            {"refresh", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->refresh(); }},
            {"deleteAccount", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->deleteAccount(); }},
            {"updateProfile", Object | User, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->updateProfile(S("A")); }},
            {"changePassword", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->changePassword(S("a"), S("b")); }},
            {"reportCountry", NeverFails, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->reportCountry(S("GH")); }},
            {"callerIdSend", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->callerIdSend(S("sms")); }},
            {"callerIdVerify", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->callerIdVerify(S("1")); }},
            {"callerIdRemove", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->callerIdRemove(); }},
            {"sessions", Object | ListData, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->sessions(); }},
            {"revokeOtherSessions", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->revokeOtherSessions(); }},
            {"devices", Object | ListData, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->devices(); }},
            {"deleteDevice", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->deleteDevice(7); }},
            {"calendarStatus", Object | Data, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->calendarStatus(); }},
            {"calendarConnectUrl", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->calendarConnectUrl(); }},
            {"calendarDisconnect", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->calendarDisconnect(); }},
            {"calendarSync", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->calendarSync(); }},
            {"setLimits", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->setLimits(100, std::nullopt); }},
            {"startTopUp", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->startTopUp(1000); }},
            {"redeemPromo", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->redeemPromo(S("X")); }},
            {"verifyPayment", Object | User, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->verifyPayment(S("r")); }},
            {"startAddonCheckout", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->startAddonCheckout(S("sms")); }},
            {"cancelAddon", Object | User, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->cancelAddon(S("sms")); }},
            {"devSwitchPlan", Object | User, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->devSwitchPlan(S("pro")); }},
            {"invoicePdfBytes", Bytes, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->invoicePdfBytes(3); }},
            {"estimateSms", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->estimateSms(2); }},
            {"sendSms", Object, [to](SessionNotifier *s) -> QCoro::Task<> { co_await s->sendSms(to, S("hi")); }},
            {"scheduleSms", Object, [to, at](SessionNotifier *s) -> QCoro::Task<> { co_await s->scheduleSms(to, S("hi"), at); }},
            {"sendBulkEmail", Object, [to](SessionNotifier *s) -> QCoro::Task<> { co_await s->sendBulkEmail(to, S("s"), S("b")); }},
            {"scheduleEmail", Object, [to, at](SessionNotifier *s) -> QCoro::Task<> { co_await s->scheduleEmail(to, S("s"), S("b"), at); }},
            {"aiDraftSms", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->aiDraftSms(S("k"), S("friendly")); }},
            {"aiDraftEmail", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->aiDraftEmail(S("k")); }},
            {"emailBranding", Object | Data, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->emailBranding(); }},
            {"saveEmailBranding", Object | Data, [](SessionNotifier *s) -> QCoro::Task<> { JsonBody b; b.add(QString::fromLatin1("brand_name"), QJsonValue(QString::fromLatin1("B"))); co_await s->saveEmailBranding(b); }},
            {"voiceCall", Object, [to](SessionNotifier *s) -> QCoro::Task<> { co_await s->voiceCall(to, S("hi"), S("v1"), false); }},
            {"scheduleVoice", Object, [to, at](SessionNotifier *s) -> QCoro::Task<> { co_await s->scheduleVoice(to, S("hi"), S("v1"), false, at); }},
            {"recentVoice", Object | ListData, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->recentVoice(); }},
            {"getCallStatus", Object, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->getCallStatus(12); }},
            {"hangupCall", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->hangupCall(12); }},
            {"recordingDetail", Object | Data, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->recordingDetail(5); }},
            {"ttsList", Object | ListData, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->ttsList(); }},
            {"saveTts", Object | Data, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->saveTts(S("n"), S("t"), S("v1")); }},
            {"updateTts", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->updateTts(4, S("n"), S("t"), S("v1")); }},
            {"deleteTts", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->deleteTts(4); }},
            {"importContacts", Object, [](SessionNotifier *s) -> QCoro::Task<> { QList<Recipient> list; list.append(Recipient{S(""), S("+15550100")}); co_await s->importContacts(list); }},
            {"contactGroups", Object | ListData, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->contactGroups(); }},
            {"contactsInGroup", Object | ListData, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->contactsInGroup(2); }},
            {"createReminder", Anything, [at](SessionNotifier *s) -> QCoro::Task<> { co_await s->createReminder(S("sms"), S("m"), at, S("+15550100")); }},
            {"cancelReminder", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->cancelReminder(9); }},
            {"markNotificationRead", Anything, [](SessionNotifier *s) -> QCoro::Task<> { co_await s->markNotificationRead(9); }},
        };
    }

    // Should this operation have failed on this 2xx reply?
    static bool mustFail(int needs, const Kind &k)
    {
        // Checked first, so even failure rows expect logout and reportCountry to return normally.
        if (needs & NeverFails)
            return false;
        // A transport or status failure must fail every other operation, whatever it needs.
        if (k.failure)
            return true;
        if ((needs & Object) && !k.objectBody)
            return true;
        if ((needs & Data) && !k.hasDataObject)
            return true;
        // For example, "wrong types" has an object `data`, so sessions (Object | ListData) must
        // fail on it. "data null" has no `data` list either, yet passes this check.
        if ((needs & ListData) && k.dataNotList)
            return true;
        // Traced for login (Object | Token | User) on "data null": objectBody is true, so the
        // Object check passes, but hasUser is false, so a failure is required here.
        if ((needs & User) && !k.hasUser)
            return true;
        if ((needs & Token) && !k.tokenPresent)
            return true; // no row carries a text token
        // Only "wrong types" and "out of range" set tokenPresent, and both put a number in
        // `token`, so its presence alone means a TokenIfAny operation must fail.
        if ((needs & TokenIfAny) && k.tokenPresent)
            return true;
        return false;
    }

    static QList<Kind> kinds()
    {
        // Padding that pushes the "5 MB body" row past five megabytes while it stays valid JSON
        // with a list `data`.
        const QByteArray bigPad(5 * 1024 * 1024, 'x');
        // Each key an operation might read holds a value of the wrong JSON type: numbers where
        // texts go, texts where objects go, and so on.
        const QJsonObject wrongTypes{{"data", QJsonObject{{"total_minor", "x"}, {"text", 5}, {"subject", QJsonArray{}}, {"body", QJsonObject{}}}},
                                     {"token", 5}, {"user", "u"}, {"message", 7}, {"created", "many"}, {"url", 3},
                                     {"authorization_url", false}, {"redeemed", "x"}, {"status", QJsonArray{}}, {"unread", "x"}};
        // Numbers at plus or minus 1e308, far outside any integer range, in the same places.
        const QJsonObject outOfRange{{"data", QJsonObject{{"total_minor", 1e308}, {"text", -1e308}}}, {"token", 1e308},
                                     {"user", 1e308}, {"message", 1e308}, {"created", 1e308}, {"url", 1e308},
                                     {"redeemed", QJsonObject{{"amount", 1e308}, {"sub", -1e308}}}, {"status", 1e308},
                                     {"unread", 1e308}};
        // Builds a raw body with a JSON content type and status 200 unless told otherwise.
        const auto raw = [](QByteArray body, QByteArray type = "application/json", int status = 200) {
            return Reply::raw(std::move(body), std::move(type), status);
        };
        // The answer comes after the connect deadline, long before the receive one: see LateServer.
        Kind late{"answers after the connect deadline", Reply::json(QJsonObject{}), false, true, false, false, false, false};
        late.answered = true;
        //  name, reply, failure, objectBody, hasDataObject, dataNotList, hasUser, tokenPresent
        return {
            {"not JSON", raw("<html>oops</html>", "text/html"), false, false, false, false, false, false},
            {"empty", raw(""), false, false, false, false, false, false},
            {"a list", raw("[1,2,3]"), false, false, false, false, false, false},
            {"a number", raw("42"), false, false, false, false, false, false},
            {"data null", raw("{\"data\":null}"), false, true, false, false, false, false},
            {"data a list", raw("{\"data\":[1,{}]}"), false, true, false, false, false, false},
            {"wrong types", Reply::json(wrongTypes), false, true, true, true, false, true},
            {"out of range", Reply::json(outOfRange), false, true, true, true, false, true},
            {"5 MB body", raw("{\"pad\":\"" + bigPad + "\",\"data\":[]}"), false, true, false, false, false, false},
            {"cut off", wirefault::shortBody(200, "{\"data\":{\"ok\":true,", 400), true, false, false, false, false, false},
            {"broken chunks", wirefault::brokenChunks(), true, false, false, false, false, false},
            {"close-delimited cut", wirefault::closeDelimited(), true, false, false, false, false, false},
            {"close-delimited cut, reset", wirefault::closeDelimitedReset(), true, false, false, false, false, false},
            {"close-delimited file cut", wirefault::closeDelimited("%PDF-1.4\n" + QByteArray(96, 'p'), 200, "application/pdf"), true, false, false, false, false, false},
            {"stalls", Reply::hang(), true, false, false, false, false, false},
            {"redirect", wirefault::redirect(302, "http://127.0.0.2:9/elsewhere"), true, false, false, false, false, false},
            {"401", raw("{\"message\":\"expired\"}", "application/json", 401), true, false, false, false, false, false},
            {"403 email_unverified", raw("{\"code\":\"email_unverified\"}", "application/json", 403), true, false, false, false, false, false},
            {"403", raw("{\"code\":\"forbidden\"}", "application/json", 403), true, false, false, false, false, false},
            {"429", raw("{\"message\":\"slow down\"}", "application/json", 429), true, false, false, false, false, false},
            {"500 HTML", raw("<html><h1>500</h1></html>", "text/html", 500), true, false, false, false, false, false},
            late,
        };
    }

    // No row waits for a deadline but "stalls" (any time-out will do there: 100 ms of silence, or
    // 2 s for a request without a body, which has one deadline from the start) and the late row
    // (its own); the others have deadlines no load reaches, so a slow machine cannot turn a reply
    // into a time-out. The hang guard lies beyond them all.
    static constexpr int kFarMs = 60000;
    // Twice the far deadline, so the guard fires only when a call hangs past any deadline the
    // client could have.
    static constexpr int kHangGuardMs = 2 * kFarMs;
    // Returns {connect deadline, receive deadline} in milliseconds for a row.
    static std::pair<int, int> deadlinesFor(const Kind &k)
    {
        // Short deadlines so the stalled reply ends in a time-out quickly.
        if (k.name == QLatin1String("stalls"))
            return {2000, 100};
        return {kFarMs, kFarMs};
    }

    // The late row's server. Each answer comes a step after the client's connect deadline,
    // counted from the request's arrival, and the receive deadline is far: a time-out then means
    // the connect deadline outlived the request going out. That shows only when the request did
    // go out well inside the connect deadline; on a loaded machine it may not, and the client's
    // time-out is then right. So the server notes whether every request came in time, and a
    // late attempt is made again with a four times longer connect deadline.
    static constexpr int kLateStepMs = 150;
    struct LateServer
    {
        // The client's connect deadline for this attempt; each answer is delayed by this plus
        // kLateStepMs.
        int connectMs;
        QElapsedTimer clock;
        // Milliseconds on `clock`, set to when the previous answer lands.
        qint64 ready = 0; // when the client can send its next request
        // Cleared once any request comes more than half a connect deadline after the client could
        // have sent it.
        bool inTime = true;

        LateServer(TestScope &t, int connect) : connectMs(connect)
        {
            clock.start();
            // Installed as the fallback, so every request in this scope takes this path and the
            // lambda reads and writes this object's fields.
            t.service.setFallback([this](const ServiceDouble::Request &) {
                const qint64 now = clock.elapsed();
                // For example, with connectMs 250 the previous answer lands 400 ms after its
                // request. If the next request arrives 130 ms after that, 130 > 125, so the
                // attempt is marked late.
                if (now - ready > connectMs / 2)
                    inTime = false;
                // The client cannot send again before this answer lands, so that moment becomes
                // the next reference point.
                ready = now + connectMs + kLateStepMs;
                return Reply::json(QJsonObject{}).after(connectMs + kLateStepMs);
            });
        }
    };
    // Runs `attempt` in fresh scopes until its requests came in time (or a time-out shows no
    // fault); the last outcome stands.
    template<typename Outcome>
    static Outcome lateAttempts(const std::function<Outcome(TestScope &)> &attempt, const std::function<bool(const Outcome &)> &timedOut)
    {
        // Tries connect deadlines of 250, 1000, 4000 and 16000 ms, at most four attempts.
        for (int connectMs = 250;; connectMs *= 4) {
            // A fresh scope per attempt, so no connection or session state carries over from a
            // slower try.
            TestScope t(connectMs, kFarMs);
            const LateServer server(t, connectMs);
            t.signIn();
            Outcome outcome = attempt(t);
            // Stops as soon as there was no time-out, or the requests came in time (so the
            // time-out counts), or the longest deadline has been tried.
            if (!timedOut(outcome) || server.inTime || connectMs >= 16000)
                return outcome;
        }
    }

    struct OpOutcome
    {
        // Names which of the three expected exception types was caught; empty when the call
        // returned normally.
        std::optional<QString> failed; // the type of failure
        bool timedOut = false;
        // The message of any other std::exception; when set, the other checks are skipped.
        QString unexpected;
        // Compared afterwards with "tok-1", the token the checks expect the session to still hold
        // after a non-session-ending failure.
        std::optional<QString> token; // the session's token afterwards
        bool signedIn = false;
    };
    static OpOutcome runOp(const Op &op, TestScope &t)
    {
        OpOutcome out;
        // The catches are tried in order, so a type caught earlier wins over a later one it might
        // also match.
        try {
            auto task = op.run(t.session());
            syncAwait(std::move(task), kHangGuardMs); // a hang fails here
        } catch (const ApiError &e) {
            out.failed = QStringLiteral("ApiError");
            // Only ApiError can report a time-out; the other failure types leave this false.
            out.timedOut = e.kind() == ApiError::Kind::Timeout;
        } catch (const ShapeError &e) {
            out.failed = QStringLiteral("ShapeError");
        } catch (const RequestError &e) {
            out.failed = QStringLiteral("RequestError");
        } catch (const std::exception &e) {
            out.unexpected = QString::fromUtf8(e.what());
        }
        // Read whatever the outcome, so a failure that altered the session is still caught.
        out.token = t.session()->state().token();
        out.signedIn = t.session()->signedIn();
        return out;
    }

    // Rethrows the stored exception only to inspect its type. A null pointer or any non-ApiError
    // gives false.
    static bool timedOut(std::exception_ptr error)
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const ApiError &e) {
            return e.kind() == ApiError::Kind::Timeout;
        } catch (const std::exception &) {
        }
        return false;
    }

    // Only these two rows should sign the user out; a plain 403 must leave the session alone.
    static bool endsSession(const Kind &k) { return k.name == "401" || k.name == "403 email_unverified"; }

    using ProviderList = QList<std::pair<const char *, std::pair<AsyncProviderBase *, int>>>;
    // Pairs each provider with its Need bits. The late path rebuilds this list in a fresh scope
    // and picks by index, so the order must stay the same between calls.
    static ProviderList providersOf(TestScope &t)
    {
        DataProviders *p = t.scope->providers();
        return {
            {"addons", {p->addonsProvider(), Object}},
            {"billingHistory", {p->billingHistoryProvider(), Object | ListData}},
            {"emailBranding", {p->emailBrandingProvider(), Object | Data}},
            {"reminders", {p->remindersProvider(), Object | ListData}},
            {"ttsMessages", {p->ttsMessagesProvider(), Object | ListData}},
            {"audioClips", {p->audioClipsProvider(), Object | ListData}},
            {"emailHistory", {p->emailHistoryProvider(), Object | ListData}},
            {"scheduled", {p->scheduledProvider(), Object | ListData}},
            {"smsHistory", {p->smsHistoryProvider(), Object | ListData}},
            {"voiceHistory", {p->voiceHistoryProvider(), Object | ListData}},
            {"recordings", {p->recordingsProvider(), Object | ListData}},
            {"dashboardStats", {p->dashboardStatsProvider(), Object | Data}},
            {"notifications", {p->notificationsProvider(), Object}},
            {"recordingDetail", {p->recordingDetailProvider(5), Object | Data}},
            {"activity", {activityProvider(t.scope.get()), Object | ListData}},
        };
    }
    struct ProviderOutcome
    {
        bool settled = false, failed = false, timedOut = false;
    };
    static ProviderOutcome watchProvider(AsyncProviderBase *provider)
    {
        ProviderOutcome out;
        // The watch handle lives until this returns, keeping the provider active while it loads.
        auto watch = provider->watch();
        // Spins until the provider settles in either end state or the hang guard runs out;
        // `settled` is false only in the latter case.
        out.settled = spinUntil([&] { return provider->status() == AsyncProviderBase::Ready || provider->status() == AsyncProviderBase::Failed; },
                                kHangGuardMs);
        out.failed = provider->status() == AsyncProviderBase::Failed;
        // A time-out counts only for a provider that ended Failed.
        out.timedOut = out.failed && timedOut(provider->error());
        return out;
    }

private slots:
    // Each row carries its index into kinds(). The test rebuilds that list and picks by index,
    // which relies on kinds() returning the same order every time.
    void everyOperation_data()
    {
        QTest::addColumn<int>("kind");
        const auto all = kinds();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i).name)) << i;
    }
    void everyOperation()
    {
        QFETCH(int, kind);
        // Kept alive for the whole function, since the fallback below captures it by reference.
        const Kind k = kinds().at(kind);
        const auto [connectMs, receiveMs] = deadlinesFor(k);
        TestScope t(connectMs, receiveMs);
        // Every request in this scope, sign-in included, gets the row's reply.
        t.service.setFallback([&k](const ServiceDouble::Request &) { return k.reply; });

        QStringList wrong;
        Tally &n = tally(k.name);
        for (const Op &op : operations()) {
            ++n.runs;
            OpOutcome o;
            // The late row ignores `t` and uses fresh scopes of its own for each operation.
            if (k.answered) {
                o = lateAttempts<OpOutcome>([&op](TestScope &late) { return runOp(op, late); },
                                            [](const OpOutcome &x) { return x.timedOut; });
            } else {
                // Signs in again before each operation, so one that logs out or hits a 401 does
                // not leave the next one signed out.
                t.signIn();
                o = runOp(op, t);
            }
            if (!o.unexpected.isEmpty()) {
                wrong << QStringLiteral("%1: unexpected exception %2").arg(op.name, o.unexpected);
                ++n.unexpected;
                // An unexpected exception skips the remaining checks for this operation.
                continue;
            }
            const std::optional<QString> &failed = o.failed;
            const bool should = mustFail(op.needs, k);
            if (should && !failed) {
                wrong << QStringLiteral("%1: false success").arg(op.name);
                ++n.falseSuccess;
            }
            // On failure rows, a parse or shape error means the client read a body it should have
            // rejected as a request failure.
            if (k.failure && failed && *failed != QLatin1String("ApiError")) {
                wrong << QStringLiteral("%1: %2 instead of a request failure").arg(op.name, *failed);
                ++n.notRequestFailure;
            }
            // Any time-out on the late row is wrong, because lateAttempts only returns one when
            // the requests came in time or the 16 s deadline was reached.
            if (k.answered && o.timedOut) {
                wrong << QStringLiteral("%1: timed out though the server answered").arg(op.name);
                ++n.timedOutAnswered;
            }
            if ((op.needs & NeverFails) && failed) {
                wrong << QStringLiteral("%1: failed though it never fails").arg(op.name);
                ++n.unexpected;
            }
            // A failure on a row that does not end the session must leave the token exactly as
            // signIn left it.
            if (failed && !endsSession(k) && o.token != QStringLiteral("tok-1")) {
                wrong << QStringLiteral("%1: a failure changed the session").arg(op.name);
                ++n.session;
            }
            if (endsSession(k) && o.signedIn) {
                wrong << QStringLiteral("%1: still signed in after %2").arg(op.name, k.name);
                ++n.session;
            }
        }
        // Collects every mismatch across all operations before failing, so one run reports them
        // all.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // Uses the same rows as everyOperation, so both slots add to the same tallies.
    void everyProvider_data() { everyOperation_data(); }
    void everyProvider()
    {
        QFETCH(int, kind);
        const Kind k = kinds().at(kind);
        const auto [connectMs, receiveMs] = deadlinesFor(k);
        TestScope t(connectMs, receiveMs);
        t.service.setFallback([&k](const ServiceDouble::Request &) { return k.reply; });
        t.signIn();
        Tally &n = tally(k.name);
        const ProviderList providers = providersOf(t);
        QStringList wrong;
        for (int i = 0; i < providers.size(); ++i) {
            const auto &[name, entry] = providers.at(i);
            ++n.runs;
            ProviderOutcome o;
            if (k.answered) {
                // Rebuilds the provider list in the late scope and takes the same index, because
                // `entry` belongs to `t`.
                o = lateAttempts<ProviderOutcome>([i](TestScope &late) { return watchProvider(providersOf(late).at(i).second.first); },
                                                  [](const ProviderOutcome &x) { return x.timedOut; });
            } else {
                // Signs in again because an earlier provider's request may have ended the session.
                t.signIn();
                o = watchProvider(entry.first);
            }
            // A provider that never settled gets no further checks.
            if (!o.settled) {
                wrong << QStringLiteral("%1: still loading").arg(name);
                ++n.unexpected;
                continue;
            }
            const bool should = mustFail(entry.second, k);
            if (should && !o.failed) {
                wrong << QStringLiteral("%1: false success").arg(name);
                ++n.falseSuccess;
            }
            if (k.answered && o.timedOut) {
                wrong << QStringLiteral("%1: timed out though the server answered").arg(name);
                ++n.timedOutAnswered;
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // The sweep's table: what went wrong per kind of reply, over every operation and provider.
    void cleanupTestCase()
    {
        // A Markdown table header, one row per reply kind, then a totals row.
        QString out = QStringLiteral("\n| reply | runs | false success | not a request failure | timed out though answered | other | session |\n|---|---|---|---|---|---|---|\n");
        Tally sum;
        // Walks the kinds in the order they were first met rather than the map's sorted order.
        for (const QString &kind : std::as_const(m_order)) {
            const Tally &n = m_tally[kind];
            out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
                       .arg(kind).arg(n.runs).arg(n.falseSuccess).arg(n.notRequestFailure).arg(n.timedOutAnswered)
                       .arg(n.unexpected).arg(n.session);
            sum.runs += n.runs;
            sum.falseSuccess += n.falseSuccess;
            sum.notRequestFailure += n.notRequestFailure;
            sum.timedOutAnswered += n.timedOutAnswered;
            sum.unexpected += n.unexpected;
            sum.session += n.session;
        }
        // The totals row, summed over every kind above.
        out += QStringLiteral("| all | %1 | %2 | %3 | %4 | %5 | %6 |").arg(sum.runs).arg(sum.falseSuccess)
                   .arg(sum.notRequestFailure).arg(sum.timedOutAnswered).arg(sum.unexpected).arg(sum.session);
        qInfo().noquote() << out;
    }
};

// Runs the test with a non-GUI application object, since nothing here needs a display.
QTEST_GUILESS_MAIN(MalformedRepliesTest)
#include "test_malformed_replies.moc"
