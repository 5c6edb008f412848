#pragma once

#include "core/network/json_body.h"
#include "core/network/session_state.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QCoroTask>
#include <functional>
#include <optional>

class ApiClient;

// A recipient as the pickers hand it over: a name (empty for a typed number) and a phone text.
struct Recipient
{
    QString name;
    QString phone;
    bool operator==(const Recipient &) const = default;
};

// An AI-drafted e-mail.
struct EmailDraft
{
    QString subject;
    QString body;
};

// The single owner of SessionState and the façade of every server operation.
// The frame lives in session_notifier.cpp; the operations are split by area into
// session_notifier_auth.cpp, _account.cpp, _money.cpp, _messaging.cpp and _contacts.cpp.
class SessionNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QVariantMap user READ userMap NOTIFY changed)
    Q_PROPERTY(bool hasSms READ hasSms NOTIFY changed)
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY changed)
    Q_PROPERTY(bool phoneVerified READ phoneVerified NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)

public:
    explicit SessionNotifier(ApiClient *api, QObject *parent = nullptr);

    const SessionState &state() const { return m_state; }

    // The first state: what Store::boot read. Runs once, from the constructor.
    SessionState build();
    // Local sign-out that also deletes the stored token and user.
    Q_INVOKABLE void clearSession();
    // Reads the user again from /me; no request while signed out.
    QCoro::Task<> refresh();
    // Reads the user again and never throws: true when it was read. After an own request that
    // already succeeded, a failure here does not undo that success (a 401 still signs out
    // through the error hook); a screen's pull-to-refresh keeps what it shows.
    QCoro::Task<bool> refreshQuietly();

    // ---- Server operations. Each sends one request through _apiClient(); an ApiError (or a
    // ShapeError for a reply of the wrong shape, a RequestError for an id that is not an integer,
    // in which case nothing is sent) reaches the caller unchanged unless noted.
    // Ids are JSON values as the records carry them (a number or a numeric text).

    // Sign-in and verification (session_notifier_auth.cpp)
    QCoro::Task<> login(QString email, QString password);               // nothing; stores token and user
    QCoro::Task<QString> otpRequest(QString identifier);                 // message or "A code has been sent."
    QCoro::Task<bool> otpLogin(QString identifier, QString code);        // false when no token came; true once stored
    QCoro::Task<QJsonObject> registerAccount(QString name, QString email, QString password,
                                             QString phone);             // the whole reply body
    QCoro::Task<QJsonObject> verifyEmail(QString email, QString code);   // the whole body; stores a token when one came
    QCoro::Task<QString> resendCode(QString email);                      // message or fallback
    QCoro::Task<QString> forgotPassword(QString email);                  // message or fallback
    QCoro::Task<QString> resetPassword(QString email, QString code, QString password); // message or fallback
    QCoro::Task<QString> phoneSend(QString method, QString phone);       // message or fallback
    QCoro::Task<> phoneVerify(QString code);                             // nothing; stores a returned user
    QCoro::Task<> logout();                                              // nothing; never fails, always ends signed out
    QCoro::Task<QJsonObject> enable2fa();                                // the whole body (set-up data, never stored)
    QCoro::Task<> confirm2fa(QString code);                              // nothing; then refresh (its failure ignored)
    QCoro::Task<> disable2fa(QString password);                          // nothing; then refresh (its failure ignored)

    // Account, security, sessions, devices, calendar (session_notifier_account.cpp)
    QCoro::Task<> deleteAccount();                                       // nothing; signed out after success
    QCoro::Task<> updateProfile(QString name);                           // nothing; reply's user in memory only
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword); // nothing
    QCoro::Task<> reportCountry(QString countryCode);                    // nothing; never fails
    QCoro::Task<QString> callerIdSend(QString method);                   // message or fallback
    QCoro::Task<> callerIdVerify(QString code);                          // nothing; stores a returned user
    QCoro::Task<> callerIdRemove();                                      // nothing; stores a returned user
    QCoro::Task<QJsonArray> sessions();                                  // list under data, empty when absent
    QCoro::Task<> revokeOtherSessions();                                 // nothing
    QCoro::Task<QJsonArray> devices();                                   // list under data, empty when absent
    QCoro::Task<> deleteDevice(QJsonValue deviceId);                     // nothing
    QCoro::Task<QJsonObject> calendarStatus();                           // the object under data (required)
    QCoro::Task<std::optional<QString>> calendarConnectUrl();            // top-level url, or none
    QCoro::Task<> calendarDisconnect();                                  // nothing
    QCoro::Task<qint64> calendarSync();                                  // top-level created, 0 when absent
    QCoro::Task<QJsonObject> dashboardStats();                           // the object under data (required)

    // Wallet, payments, add-ons, plans, billing (session_notifier_money.cpp)
    QCoro::Task<> setLimits(std::optional<qint64> dailySpendLimitMinor,
                            std::optional<qint64> lowBalanceThresholdMinor); // nothing; then refresh (failure ignored)
    QCoro::Task<std::optional<QString>> startTopUp(qint64 amountMinor);  // top-level authorization_url, or none
    QCoro::Task<QString> redeemPromo(QString code);                      // "Promo applied" or "Applied: +<amount> <sub>"
    QCoro::Task<QString> verifyPayment(QString reference);               // reply's status text, "" when absent; user in memory
    QCoro::Task<QJsonObject> startAddonCheckout(QString key);            // the whole body (already, authorization_url, reference)
    QCoro::Task<> cancelAddon(QString key);                              // nothing; reply's user in memory only
    QCoro::Task<> devSwitchPlan(QString key);                            // nothing; reply's user in memory only
    QCoro::Task<QByteArray> invoicePdfBytes(QJsonValue invoiceId);       // the raw body, empty when none
    QCoro::Task<QJsonObject> addons();                                   // the whole body (data, active)
    QCoro::Task<QJsonArray> billingHistory();                            // list under data, empty when absent
    QCoro::Task<QJsonArray> plans();                                     // list under data (required)
    QCoro::Task<QJsonArray> walletActivity();                            // list under data (required)

    // SMS, e-mail, AI drafting, branding (session_notifier_messaging.cpp)
    QCoro::Task<qint64> estimateSms(qint64 recipientCount);              // data.total_minor, 0 when absent
    QCoro::Task<QJsonObject> sendSms(QStringList recipients, QString body); // the whole body; then refresh (failure ignored)
    QCoro::Task<QJsonObject> scheduleSms(QStringList recipients, QString body, QDateTime sendAt); // the whole body
    QCoro::Task<QJsonObject> sendBulkEmail(QStringList recipients, QString subject, QString body); // the whole body
    QCoro::Task<QJsonObject> scheduleEmail(QStringList recipients, QString subject, QString body,
                                           QDateTime sendAt);            // the whole body
    QCoro::Task<QString> aiDraftSms(QString keywords, QString tone);     // data.text, "" when absent
    QCoro::Task<EmailDraft> aiDraftEmail(QString keywords);              // data.subject / data.body, "" when absent
    QCoro::Task<QJsonObject> emailBranding();                            // the object under data (required)
    QCoro::Task<QJsonObject> saveEmailBranding(JsonBody branding);       // the object under data (required)
    QCoro::Task<QJsonArray> smsHistory();                                // list under data, empty when absent
    QCoro::Task<QJsonArray> emailHistory();                              // list under data, empty when absent
    QCoro::Task<QJsonArray> scheduledCampaigns();                        // list under data, empty when absent

    // Voice calls, recordings, text-to-speech
    // `message` is sent (untrimmed) only when it is not blank; `audio_url` only when an address is given.
    QCoro::Task<QJsonObject> voiceCall(QStringList recipients, QString message, QString voice, bool record,
                                       std::optional<QString> audioUrl = std::nullopt); // whole body; then refresh (failure ignored)
    QCoro::Task<QJsonObject> scheduleVoice(QStringList recipients, QString message, QString voice, bool record,
                                           QDateTime sendAt,
                                           std::optional<QString> audioUrl = std::nullopt); // the whole body
    QCoro::Task<QJsonArray> recentVoice();                               // list under data, empty when absent
    QCoro::Task<QJsonObject> getCallStatus(QJsonValue callId);           // the whole body
    QCoro::Task<> hangupCall(QJsonValue callId);                         // nothing
    QCoro::Task<QJsonObject> recordingDetail(QJsonValue recordingId);    // the object under data (required)
    QCoro::Task<QJsonArray> recordings();                                // list under data, empty when absent
    QCoro::Task<QJsonArray> audioClips();                                // list under data, empty when absent
    QCoro::Task<QJsonArray> ttsList();                                   // list under data, empty when absent
    QCoro::Task<QJsonObject> saveTts(QString name, QString text, QString voice); // the object under data (required)
    QCoro::Task<> updateTts(QJsonValue messageId, QString name, QString text, QString voice); // nothing
    QCoro::Task<> deleteTts(QJsonValue messageId);                       // nothing

    // Contacts, groups, reminders, notifications
    QCoro::Task<qint64> importContacts(QList<Recipient> contacts,
                                       QString source = QStringLiteral("device")); // top-level created, 0 when absent; empty list: 0, nothing sent
    QCoro::Task<QJsonArray> contactGroups();                             // list under data, empty when absent
    QCoro::Task<QList<Recipient>> contactsInGroup(QJsonValue groupId);   // the group's contacts as recipients
    QCoro::Task<> createReminder(QString channel, QString message, QDateTime remindAt,
                                 QString toNumber);                      // nothing
    QCoro::Task<> cancelReminder(QJsonValue reminderId);                 // nothing (the caller may ignore failures)
    QCoro::Task<> markNotificationRead(QJsonValue notificationId);       // nothing
    QCoro::Task<QJsonArray> reminders();                                 // list under data, empty when absent
    QCoro::Task<QJsonObject> notifications();                            // the whole body (data, unread)

    // The address book (session_notifier_contacts.cpp). The list replies are decoded on a worker
    // thread; a reply without a list under `data` fails with ShapeError.
    QCoro::Task<QByteArray> contactsReply();                             // GET /contacts: the body, for readContacts
    // The list under data of a contacts reply, handed to `take` a slice at a time (on a worker:
    // a book of 100,000 is 20 MB), its length to `sized` first; a reply without that list
    // throws ShapeError.
    static void readContacts(const QByteArray &reply, const std::function<void(const QJsonArray &)> &take,
                             const std::function<void(qsizetype)> &sized = {});
    QCoro::Task<QList<Recipient>> savedContacts();                       // the same list as recipients (name, phone)
    QCoro::Task<> addContact(JsonBody contact);                          // nothing
    QCoro::Task<> updateContact(qint64 id, JsonBody changes);            // nothing
    QCoro::Task<> setContactFavorite(qint64 id, bool favorite);          // nothing
    QCoro::Task<> setContactTags(qint64 id, QStringList tags);           // nothing
    QCoro::Task<> deleteContact(qint64 id);                              // nothing
    QCoro::Task<qint64> contactDuplicates();                             // top-level count, 0 when absent
    QCoro::Task<QJsonValue> dedupeContacts();                            // the whole reply (its `removed`)
    QCoro::Task<QString> countryDial();                                  // dial as text, "+" when absent

    // A reply value as text: numbers without an exponent, absent or null as "".
    static QString jsonText(const QJsonValue &value);

    Q_INVOKABLE QString money(qint64 minor) const { return m_state.money(minor); }

    bool signedIn() const { return m_state.signedIn(); }
    QVariantMap userMap() const;
    bool hasSms() const { return m_state.hasSms(); }
    bool hasEmail() const { return m_state.hasEmail(); }
    bool phoneVerified() const { return m_state.phoneVerified(); }
    QString avatarUrl() const { return m_state.avatarUrl().value_or(QString()); }

signals:
    // Every new state counts as a change, even when its contents equal the old one.
    void changed();

private:
    friend struct SessionAccess;

    // Replaces the state and starts storing it; the write is not awaited.
    void _setSession(std::optional<QString> token, std::optional<QJsonObject> user);
    // Replaces the user in memory only, keeping the token; nothing is stored.
    void _setMemoryUser(QJsonObject user);
    ApiClient *_apiClient() const { return m_api; }
    void setState(SessionState state);
    // The top-level `message` as text when present and not null, else the fallback.
    static QString messageOr(const QJsonValue &body, const QString &fallback);
    // The reply's `user` object, required.
    static QJsonObject requiredUser(const QJsonValue &body);
    // The reply's `user` when it is an object; otherwise none (the session stays as it is).
    static std::optional<QJsonObject> optionalUser(const QJsonValue &body);
    // POSTs {"code"} to `path` and stores the reply's user when it carries one.
    QCoro::Task<> submitCodeKeepingUser(QString path, QString code);

    ApiClient *m_api;
    SessionState m_state;
};
