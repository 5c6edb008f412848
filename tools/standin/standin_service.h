#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace standin {

// One account with everything the service keeps for it; lists hold records as the API sends them.
struct Account
{
    qint64 id = 0;
    QString name;
    QString email;
    QString password;
    QString phone;
    bool phoneVerified = false;
    bool emailVerified = false;
    bool twoFactor = false;
    QString callerId;
    QString planKey = QStringLiteral("free");
    QStringList addons;
    qint64 cash = 0;
    qint64 smsCredit = 0;
    qint64 voiceCredit = 0;
    qint64 rewardPoints = 0;
    QJsonValue dailyLimit; // null or minor units
    QJsonValue lowBalance;
    QString market = QStringLiteral("US");
    QString country = QStringLiteral("US");
    QString referralCode;
    QDateTime renewsAt;
    bool calendarConnected = false;
    QStringList redeemedPromos;
    QHash<QString, QString> pendingPayments; // reference -> add-on key

    QJsonObject stats; // this month's counters
    QJsonObject branding;
    QJsonArray contacts, groups, smsHistory, emailHistory, voiceCampaigns, scheduled, activity,
        notifications, tts, reminders, recordings, audioClips, invoices, devices;
};

// A call placed through /voice/call; its status follows from the time since it was placed.
struct Call
{
    qint64 id = 0;
    qint64 accountId = 0;
    QString to;
    bool record = false;
    QDateTime createdAt;
    QDateTime hungUpAt; // invalid while not hung up
    bool recordingMade = false;
};

struct Session
{
    QByteArray token;
    qint64 accountId = 0;
    QString name;
    QDateTime lastUsedAt;
};

struct Code
{
    QString value;
    QDateTime expires;
    int attemptsLeft = 5;
};

struct Reply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
};

struct Options
{
    QString demoPassword;                            // empty: a random one is made
    std::function<QDateTime()> clock;                // default: the system clock (UTC)
    std::function<void(const QString &)> console;    // default: standard output
    // A connection that neither sends nor takes a byte for this long is closed, so idle or
    // half-open ones (a client that went away without a word) are not held forever.
    int idleTimeoutMs = 20000;
};

class Service : public QAbstractHttpServer
{
    Q_OBJECT
public:
    static constexpr qint64 maxBodyBytes = 256 * 1024;
    static constexpr const char *demoEmail = "demo@orvinta.test";
    static constexpr const char *unverifiedEmail = "unverified@orvinta.test";

    explicit Service(Options options = {}, QObject *parent = nullptr);
    ~Service() override;

    // Listens on 127.0.0.1 only; returns the port or 0 on failure.
    quint16 start(quint16 port);
    quint16 port() const { return m_port; }
    QString demoPassword() const { return m_demoPassword; }
    int idleTimeoutMs() const { return m_options.idleTimeoutMs; }

    // The route table, "METHOD /path/{id}" with public ones marked, for the start-up listing.
    static QStringList routeList();

    // The request handling without a socket, also used by the tests' sanity checks.
    Reply dispatch(const QByteArray &method, const QString &path, const QUrlQuery &query,
                   const QByteArray &authorization, const QByteArray &body);
    // The answer to a request whose head alone settles it (no valid bearer on a private route,
    // a body over the limit), so its body is never read; none when it may go on.
    std::optional<Reply> screen(const QByteArray &method, const QString &path, const QByteArray &authorization,
                                qint64 contentLength);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

public:
    struct Ctx
    {
        Account *account = nullptr;
        Session *session = nullptr;
        QList<qint64> ids;
        QJsonObject body;
        QUrlQuery query;
    };
    using Handler = Reply (Service::*)(Ctx &);

private:
    struct Route
    {
        const char *method;
        const char *pattern;
        bool isPublic;
        Handler handler;
    };
    static const std::vector<Route> &routes();
    // The route for METHOD path (under /api/v1) with its ids; `pathKnown` when another method has it.
    const Route *findRoute(const QByteArray &method, const QString &path, QList<qint64> *ids, bool *pathKnown) const;
    Session *sessionFor(const QByteArray &authorization);

    QDateTime now() const;
    void say(const QString &line) const;
    QString newCode();
    QByteArray newToken();
    qint64 nextId() { return ++m_lastId; }
    Account *accountByEmail(const QString &email);
    Account *accountByPhone(const QString &phone);
    Account *accountById(qint64 id);
    QJsonObject userJson(const Account &a) const;
    QJsonObject planJson(const QString &key, bool forUser) const;
    Reply issueSession(Account &a, const QString &message);
    bool checkCode(QHash<QString, Code> &codes, const QString &key, const QString &given);
    void addActivity(Account &a, const QString &type, const QString &sub, bool credit, qint64 amount);
    void addNotification(Account &a, const QString &type, const QString &message);
    bool chargeVoice(Account &a, qint64 recipients);
    bool chargeSms(Account &a, qint64 units);
    void bump(Account &a, const QString &stat, qint64 by);
    Reply addScheduled(Account &a, QJsonObject item, qint64 recipients, const QDateTime &at);
    QString callStatus(const Call &c, int *durationSec = nullptr) const;
    void settle(Account &a); // time-driven changes: calls, recordings, reminders, schedules
    QString iso(const QDateTime &t) const;
    void seed();
    void seedDemo(Account &a);

    // Handlers, one per route.
    Reply login(Ctx &); Reply otpRequest(Ctx &); Reply otpLogin(Ctx &); Reply registerUser(Ctx &);
    Reply verifyEmail(Ctx &); Reply resendCode(Ctx &); Reply forgotPassword(Ctx &); Reply resetPassword(Ctx &);
    Reply phoneSend(Ctx &); Reply phoneVerify(Ctx &); Reply logout(Ctx &);
    Reply enable2fa(Ctx &); Reply confirm2fa(Ctx &); Reply disable2fa(Ctx &);
    Reply me(Ctx &); Reply deleteMe(Ctx &); Reply updateProfile(Ctx &); Reply changePassword(Ctx &);
    Reply reportCountry(Ctx &); Reply callerIdSend(Ctx &); Reply callerIdVerify(Ctx &); Reply callerIdRemove(Ctx &);
    Reply stats(Ctx &); Reply sessions(Ctx &); Reply revokeOthers(Ctx &); Reply devices(Ctx &);
    Reply deleteDevice(Ctx &); Reply calendarStatus(Ctx &); Reply calendarConnect(Ctx &);
    Reply calendarDisconnect(Ctx &); Reply calendarSync(Ctx &);
    Reply setLimits(Ctx &); Reply topUp(Ctx &); Reply redeemPromo(Ctx &); Reply activity(Ctx &);
    Reply verifyPayment(Ctx &); Reply addonSubscribe(Ctx &); Reply addonCancel(Ctx &); Reply addons(Ctx &);
    Reply devPlan(Ctx &); Reply plans(Ctx &); Reply billingHistory(Ctx &); Reply invoicePdf(Ctx &);
    Reply smsEstimate(Ctx &); Reply smsSend(Ctx &); Reply smsSchedule(Ctx &); Reply smsHistory(Ctx &);
    Reply emailSend(Ctx &); Reply emailSchedule(Ctx &); Reply emailHistory(Ctx &);
    Reply emailBranding(Ctx &); Reply saveEmailBranding(Ctx &);
    Reply aiDraftSms(Ctx &); Reply aiDraftEmail(Ctx &);
    Reply voiceCall(Ctx &); Reply voiceSchedule(Ctx &); Reply voiceRecent(Ctx &); Reply callStatusReply(Ctx &);
    Reply hangup(Ctx &); Reply recordingsList(Ctx &); Reply recordingDetail(Ctx &); Reply audioClips(Ctx &);
    Reply ttsList(Ctx &); Reply ttsSave(Ctx &); Reply ttsUpdate(Ctx &); Reply ttsDelete(Ctx &);
    Reply contactsList(Ctx &); Reply contactCreate(Ctx &); Reply contactUpdate(Ctx &); Reply contactDelete(Ctx &);
    Reply contactsImport(Ctx &); Reply duplicates(Ctx &); Reply dedupe(Ctx &); Reply contactGroups(Ctx &);
    Reply geoCountry(Ctx &);
    Reply remindersList(Ctx &); Reply reminderCreate(Ctx &); Reply reminderCancel(Ctx &);
    Reply notificationsList(Ctx &); Reply notificationRead(Ctx &);
    Reply campaignsScheduled(Ctx &);

    Options m_options;
    QString m_demoPassword;
    quint16 m_port = 0;
    qint64 m_lastId = 100000; // above every seeded id
    std::vector<std::unique_ptr<Account>> m_accounts;
    std::vector<Session> m_sessions;
    std::vector<Call> m_calls;
    QHash<QString, Code> m_emailCodes, m_otpCodes, m_resetCodes, m_phoneCodes, m_callerIdCodes, m_twoFactorCodes;
    QHash<qint64, QString> m_pendingPhone; // account id -> number awaiting its code
};

// The promo codes every account can redeem once.
QStringList promoCodes();

// A one-page PDF with the given lines, laid out with a correct cross-reference table.
QByteArray minimalPdf(const QStringList &lines);

} // namespace standin
