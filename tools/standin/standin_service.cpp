/*
 * Runs a loopback-only HTTP JSON API that keeps accounts, sessions, calls and their records in
 * memory and serves a fixed table of endpoints under /api/v1. Each connection first passes through
 * GateServer, which reads every request head from the socket and asks Service::screen whether to
 * refuse it before any body is read. Requests that get through reach handleRequest, which hands
 * method, path, query, Authorization header and body to dispatch. dispatch matches the path
 * against routes() with findRoute, resolves the bearer session for non-public routes, parses the
 * JSON body, calls settle to bring the account's time-driven records up to date, and then calls
 * the route's handler. Time comes from now(), so an injected clock drives every status change.
 */
#include "standin_service.h"
#include "standin_json.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>
#include <QUrl>
#include <QTextStream>
#include <cstdio>

namespace standin {

using namespace json;

namespace {
// Gives the method names the route table uses. Any method not listed becomes "OTHER", which no
// route has, so it gets a 404 or 405 from dispatch.
QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    default: return "OTHER";
    }
}

// A path segment that stands for an id: digits only, short enough for a positive qint64.
bool parseId(const QString &segment, qint64 *out)
{
    // At most 15 digits keeps the value below 10^15, well inside qint64, so toLongLong cannot
    // overflow.
    if (segment.isEmpty() || segment.size() > 15)
        return false;
    // Only ASCII digits are accepted, so signs, spaces and other Unicode digits are all rejected.
    for (QChar c : segment)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    *out = segment.toLongLong();
    // "0" or "000" parses to zero and is refused, so every id taken from a path is at least 1.
    return *out > 0;
}

// Every route pattern is relative to this prefix. findRoute only accepts paths that start with it
// followed by a slash.
const QString apiPrefix = QStringLiteral("/api/v1");
} // namespace

// Each entry holds method, path pattern, whether it is public, and the member handler. A "{id}"
// segment matches any value parseId accepts. findRoute scans the table in order and takes the
// first entry whose path and method both match. The same path can appear under several methods,
// like GET and DELETE on /me.
const std::vector<Service::Route> &Service::routes()
{
    // The one table of every endpoint the client calls. Public routes need no bearer token.
    static const std::vector<Route> table = {
        {"POST", "/auth/login", true, &Service::login},
        {"POST", "/auth/otp/request", true, &Service::otpRequest},
        {"POST", "/auth/otp/login", true, &Service::otpLogin},
        {"POST", "/auth/register", true, &Service::registerUser},
        {"POST", "/auth/verify-email", true, &Service::verifyEmail},
        {"POST", "/auth/resend-code", true, &Service::resendCode},
        {"POST", "/auth/forgot-password", true, &Service::forgotPassword},
        {"POST", "/auth/reset-password", true, &Service::resetPassword},
        {"POST", "/auth/phone/send", false, &Service::phoneSend},
        {"POST", "/auth/phone/verify", false, &Service::phoneVerify},
        {"POST", "/auth/logout", false, &Service::logout},
        {"POST", "/auth/2fa/enable", false, &Service::enable2fa},
        {"POST", "/auth/2fa/confirm", false, &Service::confirm2fa},
        {"POST", "/auth/2fa/disable", false, &Service::disable2fa},
        {"GET", "/me", false, &Service::me},
        {"DELETE", "/me", false, &Service::deleteMe},
        {"PUT", "/me/profile", false, &Service::updateProfile},
        {"POST", "/me/password", false, &Service::changePassword},
        {"POST", "/me/country", false, &Service::reportCountry},
        {"POST", "/me/caller-id/send", false, &Service::callerIdSend},
        {"POST", "/me/caller-id/verify", false, &Service::callerIdVerify},
        {"DELETE", "/me/caller-id", false, &Service::callerIdRemove},
        {"GET", "/me/stats", false, &Service::stats},
        {"GET", "/sessions", false, &Service::sessions},
        {"POST", "/sessions/revoke-others", false, &Service::revokeOthers},
        {"GET", "/devices", false, &Service::devices},
        {"DELETE", "/devices/{id}", false, &Service::deleteDevice},
        {"GET", "/calendar/status", false, &Service::calendarStatus},
        {"GET", "/calendar/connect", false, &Service::calendarConnect},
        {"DELETE", "/calendar/disconnect", false, &Service::calendarDisconnect},
        {"POST", "/calendar/sync", false, &Service::calendarSync},
        {"PUT", "/wallet/limits", false, &Service::setLimits},
        {"POST", "/wallet/topup", false, &Service::topUp},
        {"POST", "/wallet/redeem-promo", false, &Service::redeemPromo},
        {"GET", "/wallet/activity", false, &Service::activity},
        {"POST", "/payments/verify", false, &Service::verifyPayment},
        {"POST", "/addons/subscribe", false, &Service::addonSubscribe},
        {"POST", "/addons/cancel", false, &Service::addonCancel},
        {"GET", "/addons", false, &Service::addons},
        {"POST", "/account/dev-plan", false, &Service::devPlan},
        {"GET", "/plans", false, &Service::plans},
        {"GET", "/billing/history", false, &Service::billingHistory},
        {"GET", "/billing/invoices/{id}/pdf", false, &Service::invoicePdf},
        {"POST", "/sms/estimate", false, &Service::smsEstimate},
        {"POST", "/sms/send", false, &Service::smsSend},
        {"POST", "/sms/schedule", false, &Service::smsSchedule},
        {"GET", "/sms/history", false, &Service::smsHistory},
        {"POST", "/email/send", false, &Service::emailSend},
        {"POST", "/email/schedule", false, &Service::emailSchedule},
        {"GET", "/email/history", false, &Service::emailHistory},
        {"GET", "/email/branding", false, &Service::emailBranding},
        {"POST", "/email/branding", false, &Service::saveEmailBranding},
        {"POST", "/ai/draft-sms", false, &Service::aiDraftSms},
        {"POST", "/ai/draft-email", false, &Service::aiDraftEmail},
        {"POST", "/voice/call", false, &Service::voiceCall},
        {"POST", "/voice/schedule", false, &Service::voiceSchedule},
        {"GET", "/voice/recent", false, &Service::voiceRecent},
        {"GET", "/voice/calls/{id}", false, &Service::callStatusReply},
        {"POST", "/voice/calls/{id}/hangup", false, &Service::hangup},
        {"GET", "/voice/recordings", false, &Service::recordingsList},
        {"GET", "/voice/recordings/{id}", false, &Service::recordingDetail},
        {"GET", "/voice/audio-clips", false, &Service::audioClips},
        {"GET", "/tts", false, &Service::ttsList},
        {"POST", "/tts", false, &Service::ttsSave},
        {"PUT", "/tts/{id}", false, &Service::ttsUpdate},
        {"DELETE", "/tts/{id}", false, &Service::ttsDelete},
        {"GET", "/contacts", false, &Service::contactsList},
        {"POST", "/contacts", false, &Service::contactCreate},
        {"PUT", "/contacts/{id}", false, &Service::contactUpdate},
        {"DELETE", "/contacts/{id}", false, &Service::contactDelete},
        {"POST", "/contacts/import", false, &Service::contactsImport},
        {"GET", "/contacts/duplicates", false, &Service::duplicates},
        {"POST", "/contacts/dedupe", false, &Service::dedupe},
        {"GET", "/contact-groups", false, &Service::contactGroups},
        {"GET", "/geo/country", false, &Service::geoCountry},
        {"GET", "/reminders", false, &Service::remindersList},
        {"POST", "/reminders", false, &Service::reminderCreate},
        {"DELETE", "/reminders/{id}", false, &Service::reminderCancel},
        {"GET", "/notifications", false, &Service::notificationsList},
        {"POST", "/notifications/{id}/read", false, &Service::notificationRead},
        {"GET", "/campaigns/scheduled", false, &Service::campaignsScheduled},
    };
    return table;
}

// Builds one readable line per route, for example "GET    /api/v1/me" or "POST
// /api/v1/auth/login  (public)".
QStringList Service::routeList()
{
    QStringList out;
    // The width of -6 left-aligns the method in six columns, so "GET" gets three trailing spaces
    // before the separating space. The later multi-argument arg fills %2, %3 and %4 in one pass.
    for (const Route &r : routes())
        out << QStringLiteral("%1 %2%3%4")
                   .arg(QLatin1String(r.method), -6)
                   .arg(apiPrefix, QLatin1String(r.pattern), r.isPublic ? QStringLiteral("  (public)") : QString());
    return out;
}

// The options are moved in, and m_options then stays the source of the clock, console and other
// settings used later.
Service::Service(Options options, QObject *parent) : QAbstractHttpServer(parent), m_options(std::move(options))
{
    // A password given in the options is used as is. Only an empty one triggers the random
    // fallback below.
    m_demoPassword = m_options.demoPassword;
    if (m_demoPassword.isEmpty()) {
        // No built-in password: a fresh one each start, shown on the console.
        static const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
        // The alphabet has 31 characters; sizeof counts the terminating NUL, hence the minus one.
        // Each of the 12 picks is bounded(31), giving indices 0 to 30.
        for (int i = 0; i < 12; ++i)
            m_demoPassword += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    }
    seed();
}

Service::~Service() = default;

namespace {

// Reads each request's head as it arrives, before the HTTP server reads the body: a request the
// head already refuses is answered and its connection closed, so its body is never taken in.
class GateServer final : public QTcpServer
{
public:
    // Keeps the Service so that each head can be passed to screen and so the idle timeout can be
    // read.
    GateServer(Service *service, QObject *parent) : QTcpServer(parent), m_service(service) {}

protected:
    // Overrides QTcpServer so this class builds the socket itself and attaches its watchers before
    // the socket is queued for the HTTP server.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        // If the descriptor cannot be adopted, the socket is discarded and nothing is queued.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The parse state is shared with the lambda so that it lives exactly as long as the
        // connection's readyRead connection. It carries partial heads and body counts across
        // reads.
        auto state = std::make_shared<Progress>();
        // Connected before the HTTP server's own handler, so it sees the bytes first.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, state] { look(socket, *state); });
        // Any byte either way restarts the idle clock; silence ends the connection.
        auto *idle = new QTimer(socket);
        // The timer is a child of the socket, so it is destroyed with it. Single-shot means a
        // quiet stretch longer than idleTimeoutMs fires once and aborts the socket.
        idle->setSingleShot(true);
        idle->setInterval(m_service->idleTimeoutMs());
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        connect(socket, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
        connect(socket, &QTcpSocket::bytesWritten, idle, qOverload<>(&QTimer::start));
        connect(socket, &QTcpSocket::disconnected, idle, &QTimer::stop);
        idle->start();
        // Queues the socket for nextPendingConnection, which is how the HTTP server bound in start
        // picks it up.
        addPendingConnection(socket);
    }

private:
    // Tracks one connection's progress: either collecting a head or counting down body bytes
    // before the next head.
    struct Progress
    {
        QByteArray head;     // the head read so far
        qint64 bodyLeft = 0; // bytes of the current request's body still to pass
    };

    // 431 is the only status refused without a case of its own, so it falls to the default text.
    static QByteArray reason(int status)
    {
        switch (status) {
        case 401: return "Unauthorized";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        default: return "Request Header Fields Too Large";
        }
    }

    // Writes a complete raw HTTP/1.1 response by hand, because the request never reaches the HTTP
    // server.
    static void refuse(QTcpSocket *socket, const Reply &reply)
    {
        // Drops whatever was buffered so the HTTP server does not go on to parse this request.
        socket->readAll(); // what already came is dropped; nothing more is read
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status)
                      + "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: "
                      + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
        // disconnectFromHost waits for pending writes to go out before closing, so the refusal
        // still reaches the client.
        socket->disconnectFromHost();
    }

    // Walks the peeked bytes as a sequence of head then body, head then body. It screens each
    // request head as soon as its blank line arrives.
    void look(QTcpSocket *socket, Progress &p)
    {
        // A socket that has already been refused or aborted is left alone.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        // peek leaves the bytes in the socket for the HTTP server to read. This parser only
        // watches them.
        QByteArray data = socket->peek(socket->bytesAvailable());
        while (!data.isEmpty()) {
            // Skips body bytes of the previous request. For example, with bodyLeft 10 and 25 bytes
            // peeked, 10 are skipped and the loop goes on to look for a head in the remaining 15.
            if (p.bodyLeft > 0) {
                const qint64 n = qMin(p.bodyLeft, qint64(data.size()));
                p.bodyLeft -= n;
                data.remove(0, n);
                continue;
            }
            // Remembers how much head was stored before this read, so the head's terminator can be
            // mapped back to an offset in data.
            const qsizetype before = p.head.size();
            p.head += data;
            const qsizetype end = p.head.indexOf("\r\n\r\n");
            if (end < 0) {
                // Without a terminator, the head is kept for the next read unless it has grown
                // past 64 KiB, which ends the connection with a 431.
                if (p.head.size() > 64 * 1024)
                    refuse(socket, json::message(431, QStringLiteral("The request head is too large.")));
                return;
            }
            // Removes from data only the head bytes that came in this read. For example, with 10
            // bytes held before, 30 new bytes and the terminator at offset 26 of head, 26 + 4 - 10
            // = 20 bytes are removed, leaving 10 for the body.
            data.remove(0, end + 4 - before);
            // Splitting on '\n' and trimming each line later also strips the '\r' of CRLF line
            // ends.
            const QList<QByteArray> lines = p.head.left(end).trimmed().split('\n');
            p.head.clear();
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            QByteArray authorization;
            qint64 length = 0;
            bool chunked = false;
            // Header names are compared in lower case. A repeated Authorization or Content-Length
            // header keeps the last value seen.
            for (const QByteArray &line : lines.mid(1)) {
                const qsizetype colon = line.indexOf(':');
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "authorization")
                    authorization = value;
                else if (name == "content-length")
                    length = value.toLongLong();
                else if (name == "transfer-encoding")
                    chunked = true;
            }
            // Any Transfer-Encoding header, whatever its value, is refused, because the body could
            // not then be counted from Content-Length.
            if (chunked) {
                refuse(socket, json::message(411, QStringLiteral("A request body needs a Content-Length.")));
                return;
            }
            // Uses the path of the request target, which drops any query string before route
            // matching.
            const QString path = QUrl(QString::fromLatin1(requestLine.value(1))).path();
            // screen only refuses on missing authentication or oversize length. Unknown paths pass
            // through here and get their 404 or 405 from dispatch.
            if (const auto verdict = m_service->screen(requestLine.value(0), path, authorization, length)) {
                refuse(socket, *verdict);
                return;
            }
            // A negative Content-Length is treated as no body.
            p.bodyLeft = qMax<qint64>(0, length);
        }
    }

    Service *m_service;
};

// The token of an Authorization header; the scheme is matched in any case.
QByteArray bearerToken(const QByteArray &authorization)
{
    // For example, "Bearer abc " gives "abc", while "Basic x" or a lone "Bearer" with no space
    // gives an empty token.
    const QByteArray trimmed = authorization.trimmed();
    const qsizetype space = trimmed.indexOf(' ');
    // An empty result means no usable token. sessionFor then finds no session, and non-public
    // routes return 401.
    if (space < 0 || trimmed.left(space).compare("bearer", Qt::CaseInsensitive) != 0)
        return {};
    return trimmed.mid(space + 1).trimmed();
}

} // namespace

// Port 0 lets the system choose a port. The port actually bound is stored and returned, and 0
// means listening failed.
quint16 Service::start(quint16 port)
{
    auto *server = new GateServer(this, this);
    // Listens on the loopback address only. handleRequest still checks each peer, too.
    if (!server->listen(QHostAddress::LocalHost, port)) {
        delete server;
        return 0;
    }
    // Hands the gate server to the HTTP server, which then takes its queued sockets.
    bind(server);
    m_port = server->serverPort();
    return m_port;
}

// The optional clock drives every expiry and status change. Its result is normalised to UTC like
// the system time.
QDateTime Service::now() const
{
    return m_options.clock ? m_options.clock().toUTC() : QDateTime::currentDateTimeUtc();
}

// Output goes to the console callback when one is set, and otherwise to stdout.
void Service::say(const QString &line) const
{
    if (m_options.console) {
        m_options.console(line);
        return;
    }
    QTextStream(stdout) << line << Qt::endl;
}

// Gives a six-digit, zero-padded code: for example, 4217 becomes "004217". The range is "000000"
// to "999999".
QString Service::newCode()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

// Fills 32 random bytes as eight 32-bit words, then encodes them as URL-safe base64 without
// padding, which gives 43 characters.
QByteArray Service::newToken()
{
    QByteArray raw(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), raw.size() / 4);
    return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The lookup is case-insensitive on both sides, and surrounding spaces in the input are ignored.
// It returns the first account that matches.
Account *Service::accountByEmail(const QString &email)
{
    const QString e = email.trimmed().toLower();
    for (auto &a : m_accounts)
        if (a->email.toLower() == e)
            return a.get();
    return nullptr;
}

// Spaces are removed from the input only, so a stored phone must already be free of spaces to
// match.
Account *Service::accountByPhone(const QString &phone)
{
    QString p = phone.trimmed();
    p.remove(QLatin1Char(' '));
    // A blank input returns no account, so it never matches an account whose phone is empty.
    if (p.isEmpty())
        return nullptr;
    for (auto &a : m_accounts)
        if (a->phone == p)
            return a.get();
    return nullptr;
}

// Does a linear search by id. The result is null when the account no longer exists.
Account *Service::accountById(qint64 id)
{
    for (auto &a : m_accounts)
        if (a->id == id)
            return a.get();
    return nullptr;
}

// Gives timestamps as UTC ISO 8601 with milliseconds. settle parses strings in this same format to
// compare times.
QString Service::iso(const QDateTime &t) const
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// A code is single-use: a correct answer and an expired code both remove it, and only a correct
// unexpired one returns true.
bool Service::checkCode(QHash<QString, Code> &codes, const QString &key, const QString &given)
{
    auto it = codes.find(key);
    if (it == codes.end())
        return false;
    // Expiry is checked before the value, so even a correct answer after expiry fails.
    if (it->expires < now()) {
        codes.erase(it);
        return false;
    }
    // Only the given value is trimmed; the stored value is compared exactly.
    if (it->value == given.trimmed()) {
        codes.erase(it);
        return true;
    }
    // A few wrong tries use the code up.
    if (--it->attemptsLeft <= 0)
        codes.erase(it);
    return false;
}

// A stat that is missing reads as 0, so the first bump sets the stat to `by`.
void Service::bump(Account &a, const QString &stat, qint64 by)
{
    a.stats.insert(stat, a.stats.value(stat).toInteger() + by);
}

// Activity is prepended, so the list runs newest first.
void Service::addActivity(Account &a, const QString &type, const QString &sub, bool credit, qint64 amount)
{
    a.activity.prepend(QJsonObject{{QStringLiteral("id"), nextId()},
                                   {QStringLiteral("type"), type},
                                   {QStringLiteral("sub"), sub},
                                   {QStringLiteral("direction"), credit ? QStringLiteral("credit") : QStringLiteral("debit")},
                                   {QStringLiteral("amount"), amount},
                                   {QStringLiteral("at"), iso(now())}});
}

// Notifications are prepended, so they run newest first, and each starts unread with read_at null.
void Service::addNotification(Account &a, const QString &type, const QString &message)
{
    a.notifications.prepend(QJsonObject{{QStringLiteral("id"), nextId()},
                                        {QStringLiteral("type"), type},
                                        {QStringLiteral("payload"), QJsonObject{{QStringLiteral("message"), message}}},
                                        {QStringLiteral("read_at"), QJsonValue::Null},
                                        {QStringLiteral("created_at"), iso(now())}});
}

// Voice costs 5 cents a recipient, taken from voice credit and then from cash.
bool Service::chargeVoice(Account &a, qint64 recipients)
{
    // For example, 3 recipients cost 15. With voiceCredit 10 and cash 20, the credit is too small,
    // so all 15 come from cash; the cost is never split between the two.
    const qint64 cost = 5 * recipients;
    if (a.voiceCredit >= cost) {
        a.voiceCredit -= cost;
        addActivity(a, QStringLiteral("usage"), QStringLiteral("voice_credit"), false, cost);
    } else if (a.cash >= cost) {
        a.cash -= cost;
        addActivity(a, QStringLiteral("usage"), QStringLiteral("cash"), false, cost);
    } else {
        return false;
    }
    // The low-balance warning compares cash only, even when the charge came from credit. It is
    // sent on every charge while cash stays below the threshold.
    if (!a.lowBalance.isNull() && a.cash < a.lowBalance.toInteger())
        addNotification(a, QStringLiteral("low_balance"), QStringLiteral("Your balance is running low. Top up to keep your campaigns going."));
    return true;
}

// One SMS credit a segment; without credit, 3 cents a segment from cash.
bool Service::chargeSms(Account &a, qint64 units)
{
    // For example, 4 segments use 4 SMS credits. If fewer than 4 credits remain, 12 cents come
    // from cash instead, and the credit is left untouched.
    if (a.smsCredit >= units) {
        a.smsCredit -= units;
        addActivity(a, QStringLiteral("usage"), QStringLiteral("sms_credit"), false, units);
    } else if (a.cash >= 3 * units) {
        a.cash -= 3 * units;
        addActivity(a, QStringLiteral("usage"), QStringLiteral("cash"), false, 3 * units);
    } else {
        return false;
    }
    // Uses the same low-balance rule as chargeVoice.
    if (!a.lowBalance.isNull() && a.cash < a.lowBalance.toInteger())
        addNotification(a, QStringLiteral("low_balance"), QStringLiteral("Your balance is running low. Top up to keep your campaigns going."));
    return true;
}

// queued for 2 s, ringing until 5 s, in progress until 20 s, then completed.
QString Service::callStatus(const Call &c, int *durationSec) const
{
    // A hung-up call is measured to the hang-up time, or to now if the hang-up time is later, so
    // its status and duration stop advancing.
    const QDateTime t = c.hungUpAt.isValid() ? std::min(c.hungUpAt, now()) : now();
    // The elapsed time is in milliseconds from creation. The thresholds below split it into the
    // phases named above.
    const qint64 ms = c.createdAt.msecsTo(t);
    const qint64 talkStart = 5000, talkEnd = 20000;
    QString status;
    if (ms < 2000)
        status = QStringLiteral("queued");
    else if (ms < talkStart)
        status = QStringLiteral("ringing");
    else if (ms < talkEnd)
        status = QStringLiteral("in_progress");
    else
        status = QStringLiteral("completed");
    // A hang-up overrides the phase: once talking has started, the call counts as completed, and
    // before that it counts as canceled.
    if (c.hungUpAt.isValid())
        status = ms >= talkStart ? QStringLiteral("completed") : QStringLiteral("canceled");
    // Duration counts only the talking phase, clamped to 0 to 15 s. For example, a hang-up at 8 s
    // gives (8000 - 5000) / 1000 = 3, a hang-up at 3 s gives 0, and an untouched call at 25 s
    // gives 15.
    if (durationSec)
        *durationSec = int(std::clamp<qint64>(ms - talkStart, 0, talkEnd - talkStart) / 1000);
    return status;
}

// Advances one account's time-based records up to now(). dispatch calls it before every
// authenticated handler, so the states change only when that account makes a request.
void Service::settle(Account &a)
{
    const QDateTime t = now();
    // Recorded calls that have ended leave a recording, transcribed ten seconds later.
    for (Call &c : m_calls) {
        // recordingMade ensures each call yields at most one recording.
        if (c.accountId != a.id || !c.record || c.recordingMade)
            continue;
        int duration = 0;
        // A call that completed with zero talk time, for example one hung up exactly at 5 s,
        // leaves no recording.
        if (callStatus(c, &duration) != QLatin1String("completed") || duration <= 0)
            continue;
        c.recordingMade = true;
        a.recordings.prepend(QJsonObject{{QStringLiteral("id"), c.id},
                                         {QStringLiteral("to"), c.to},
                                         {QStringLiteral("transcription_status"), QStringLiteral("processing")},
                                         {QStringLiteral("duration_sec"), duration},
                                         {QStringLiteral("created_at"), iso(t)},
                                         {QStringLiteral("ready_at"), iso(t.addSecs(10))}});
    }
    // Marks a transcription done once its ready_at has passed, comparing the parsed ISO string
    // against now.
    for (qsizetype i = 0; i < a.recordings.size(); ++i) {
        QJsonObject r = a.recordings.at(i).toObject();
        if (r.value(QStringLiteral("transcription_status")) == QLatin1String("processing")
            && QDateTime::fromString(r.value(QStringLiteral("ready_at")).toString(), Qt::ISODateWithMs) <= t) {
            r.insert(QStringLiteral("transcription_status"), QStringLiteral("done"));
            a.recordings.replace(i, r);
        }
    }
    // Campaign rows follow their calls.
    for (qsizetype i = 0; i < a.voiceCampaigns.size(); ++i) {
        // Each campaign takes the status of the call whose id matches its call_id. With no
        // matching call, the row is left unchanged.
        QJsonObject v = a.voiceCampaigns.at(i).toObject();
        const qint64 callId = v.value(QStringLiteral("call_id")).toInteger();
        for (const Call &c : m_calls)
            if (c.id == callId)
                v.insert(QStringLiteral("status"), callStatus(c));
        a.voiceCampaigns.replace(i, v);
    }
    // Reminders and scheduled campaigns whose time has come are sent.
    for (qsizetype i = 0; i < a.reminders.size(); ++i) {
        // Only pending reminders are changed, so ones already sent or canceled keep their status.
        QJsonObject r = a.reminders.at(i).toObject();
        if (r.value(QStringLiteral("status")) == QLatin1String("pending")
            && QDateTime::fromString(r.value(QStringLiteral("remind_at_utc")).toString(), Qt::ISODateWithMs) <= t) {
            r.insert(QStringLiteral("status"), QStringLiteral("sent"));
            a.reminders.replace(i, r);
        }
    }
    // Scheduled voice campaigns become "completed" once due, and every other channel becomes
    // "sent".
    for (qsizetype i = 0; i < a.scheduled.size(); ++i) {
        QJsonObject s = a.scheduled.at(i).toObject();
        if (s.value(QStringLiteral("status")) == QLatin1String("scheduled")
            && QDateTime::fromString(s.value(QStringLiteral("scheduled_at")).toString(), Qt::ISODateWithMs) <= t) {
            s.insert(QStringLiteral("status"), s.value(QStringLiteral("channel")) == QLatin1String("voice")
                                                   ? QStringLiteral("completed") : QStringLiteral("sent"));
            a.scheduled.replace(i, s);
        }
    }
}

// Returns the route that matches both path and method, and fills ids with the values of its {id}
// segments. pathKnown tells a wrong method (405) apart from an unknown path (404).
const Service::Route *Service::findRoute(const QByteArray &method, const QString &rawPath, QList<qint64> *ids,
                                         bool *pathKnown) const
{
    *pathKnown = false;
    // The prefix must be followed by a slash, so "/api/v1" alone and "/api/v1x" are both unknown
    // paths.
    if (!rawPath.startsWith(apiPrefix + QLatin1Char('/')))
        return nullptr;
    QString path = rawPath.mid(apiPrefix.size());
    // One trailing slash is dropped: "/api/v1/devices/42/" becomes "/devices/42". A bare "/" is
    // kept and matches nothing.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The leading slash yields an empty first segment. Patterns split the same way, for example
    // ["", "devices", "42"] against ["", "devices", "{id}"].
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const Route &r : routes()) {
        const QStringList want = QString::fromLatin1(r.pattern).split(QLatin1Char('/'));
        if (want.size() != segments.size())
            continue;
        QList<qint64> found;
        bool match = true;
        for (qsizetype i = 0; i < want.size() && match; ++i) {
            // A segment that fails parseId stops the match. The pushed value is ignored, because a
            // route that fails to match is skipped.
            if (want.at(i) == QLatin1String("{id}")) {
                qint64 id = 0;
                match = parseId(segments.at(i), &id);
                found << id;
            } else {
                match = want.at(i) == segments.at(i);
            }
        }
        if (!match)
            continue;
        *pathKnown = true;
        // The path is known once any pattern matches, even if a later method differs. ids is only
        // written on a full match.
        if (method == r.method) {
            *ids = found;
            return &r;
        }
    }
    return nullptr;
}

// Finds the session whose token equals the bearer token. A session whose account has been removed
// is ignored.
Session *Service::sessionFor(const QByteArray &authorization)
{
    const QByteArray token = bearerToken(authorization);
    if (token.isEmpty())
        return nullptr;
    for (Session &s : m_sessions)
        if (s.token == token && accountById(s.accountId))
            return &s;
    return nullptr;
}

// Runs on the request head alone, before the body arrives. It returns a reply only when the
// request must be refused, and nullopt lets the connection continue.
std::optional<Reply> Service::screen(const QByteArray &method, const QString &path, const QByteArray &authorization,
                                     qint64 contentLength)
{
    QList<qint64> ids;
    bool pathKnown = false;
    const Route *found = findRoute(method, path, &ids, &pathKnown);
    // The bearer first: without one, nothing of the body is worth reading.
    if (found && !found->isPublic && !sessionFor(authorization))
        return message(401, QStringLiteral("Unauthenticated."));
    // A Content-Length above maxBodyBytes is refused, even on a public route or an unknown path.
    if (contentLength > maxBodyBytes)
        return message(413, QStringLiteral("The request body is too large."));
    return std::nullopt;
}

// Runs the checks in order: route, authentication, body size, JSON parsing, then settle and the
// handler. A request only reaches its handler after passing all of them.
Reply Service::dispatch(const QByteArray &method, const QString &rawPath, const QUrlQuery &query,
                        const QByteArray &authorization, const QByteArray &body)
{
    Ctx ctx;
    bool pathKnown = false;
    const Route *found = findRoute(method, rawPath, &ctx.ids, &pathKnown);
    // A known path with the wrong method gives 405; anything else gives 404.
    if (!found)
        return pathKnown ? message(405, QStringLiteral("Method not allowed.")) : message(404, QStringLiteral("Not found."));
    // Public routes leave session and account null. That is why settle and lastUsedAt below are
    // skipped for them.
    if (!found->isPublic) {
        ctx.session = sessionFor(authorization);
        if (ctx.session)
            ctx.account = accountById(ctx.session->accountId);
        if (!ctx.account)
            return message(401, QStringLiteral("Unauthenticated."));
    }
    // This repeats the size check that screen made from the header, this time on the body actually
    // received.
    if (body.size() > maxBodyBytes)
        return message(413, QStringLiteral("The request body is too large."));
    // An empty or whitespace-only body leaves ctx.body empty. Any other body must be a JSON
    // object, so an array or invalid JSON gives 400.
    if (!body.trimmed().isEmpty()) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            return message(400, QStringLiteral("The request body must be a JSON object."));
        ctx.body = doc.object();
    }
    ctx.query = query;
    // Marks the session as used at this time, then brings the account's records up to date before
    // the handler reads them.
    if (ctx.session) {
        ctx.session->lastUsedAt = now();
        settle(*ctx.account);
    }
    // The handler pointer is always a Service member, so it is called on this object.
    return (this->*(found->handler))(ctx);
}

// Handles every request itself and always returns true, so no request is left unanswered for the
// server's fallback.
bool Service::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Loopback only, whatever address the server was bound to.
    if (!socket->peerAddress().isLoopback()) {
        socket->abort();
        return true;
    }
    QByteArray authorization;
    // A repeated Authorization header keeps the last value, the same rule GateServer uses.
    for (const auto &[name, value] : request.headers())
        if (name.compare("authorization", Qt::CaseInsensitive) == 0)
            authorization = value;
    // The request's path, query and body are passed separately. dispatch never sees the socket.
    const Reply reply = dispatch(methodName(request.method()), request.url().path(), request.query(),
                                 authorization, request.body());
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(reply.body, reply.contentType, static_cast<QHttpServerResponder::StatusCode>(reply.status));
    return true;
}

// This does nothing, because handleRequest answers every request.
void Service::missingHandler(const QHttpServerRequest &, QTcpSocket *) {}

} // namespace standin
