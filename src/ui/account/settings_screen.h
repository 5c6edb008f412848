#pragma once

#include "core/sheets.h"
#include "ui/account/settings_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QCoroTask>
#include <optional>

class ProviderScope;
class SessionNotifier;
class SettingsDialogState;

// The account and security page: profile, caller ID, two-factor sign-in, spending limits, the
// signed-in sessions, the devices and the calendar connection. What it shows of the user it
// reads from the session on every change; the three lists are fetched anew on each redraw.
class SettingsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged)
    Q_PROPERTY(QString dailyLimitText READ dailyLimitText WRITE setDailyLimitText NOTIFY limitTextChanged)
    Q_PROPERTY(QString lowBalanceText READ lowBalanceText WRITE setLowBalanceText NOTIFY limitTextChanged)
    Q_PROPERTY(bool nameBusy READ nameBusy NOTIFY busyChanged)
    Q_PROPERTY(bool avatarBusy READ avatarBusy NOTIFY busyChanged)
    Q_PROPERTY(bool twoFactorBusy READ twoFactorBusy NOTIFY busyChanged)
    Q_PROPERTY(bool callerIdBusy READ callerIdBusy NOTIFY busyChanged)
    Q_PROPERTY(bool limitsBusy READ limitsBusy NOTIFY busyChanged)
    Q_PROPERTY(QString callerIdMethod READ callerIdMethod WRITE setCallerIdMethod NOTIFY callerIdMethodChanged)
    Q_PROPERTY(QString callerIdSendLabel READ callerIdSendLabel NOTIFY callerIdMethodChanged)
    // From the session.
    Q_PROPERTY(QString displayName READ displayName NOTIFY sessionChanged)
    Q_PROPERTY(QString email READ email NOTIFY sessionChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY sessionChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY sessionChanged)
    Q_PROPERTY(bool twoFactorOn READ twoFactorOn NOTIFY sessionChanged)
    Q_PROPERTY(settings::CallerIdState callerIdState READ callerIdState NOTIFY sessionChanged)
    Q_PROPERTY(QString callerIdText READ callerIdText NOTIFY sessionChanged)
    // The lists: null until a fetch answers, and again after one fails.
    Q_PROPERTY(bool sessionsReady READ sessionsReady NOTIFY listsChanged)
    Q_PROPERTY(QVariantList sessionRows READ sessionRows NOTIFY listsChanged)
    Q_PROPERTY(bool devicesReady READ devicesReady NOTIFY listsChanged)
    Q_PROPERTY(QVariantList deviceRows READ deviceRows NOTIFY listsChanged)
    Q_PROPERTY(bool calendarConnected READ calendarConnected NOTIFY listsChanged)

public:
    static constexpr const char *kRoute = "/settings";

    explicit SettingsScreenState(QObject *parent = nullptr);
    ~SettingsScreenState() override;

    QString nameText() const { return m_name; }
    void setNameText(const QString &text);
    QString dailyLimitText() const { return m_dailyLimit; }
    void setDailyLimitText(const QString &text);
    QString lowBalanceText() const { return m_lowBalance; }
    void setLowBalanceText(const QString &text);

    bool nameBusy() const { return m_nameBusy; }
    bool avatarBusy() const { return m_avatarBusy; }
    bool twoFactorBusy() const { return m_twoFactorBusy; }
    bool callerIdBusy() const { return m_callerIdBusy; }
    bool limitsBusy() const { return m_limitsBusy; }
    QString callerIdMethod() const { return m_callerIdMethod; }
    void setCallerIdMethod(const QString &method);
    QString callerIdSendLabel() const;

    QString displayName() const;
    QString email() const;
    QString avatarUrl() const;
    QString initials() const;
    bool twoFactorOn() const;
    settings::CallerIdState callerIdState() const;
    QString callerIdText() const;

    bool sessionsReady() const { return m_sessions.has_value(); }
    QVariantList sessionRows() const;
    bool devicesReady() const { return m_devices.has_value(); }
    QVariantList deviceRows() const;
    bool calendarConnected() const;

    // The view's actions; each starts its awaitable form below.
    Q_INVOKABLE void changeAvatar();
    Q_INVOKABLE void saveName();
    Q_INVOKABLE void changePassword();
    Q_INVOKABLE void enable2fa();
    Q_INVOKABLE void disable2fa();
    Q_INVOKABLE void startCallerIdVerify();
    Q_INVOKABLE void removeCallerId();
    Q_INVOKABLE void viewPlans();
    Q_INVOKABLE void saveLimits();
    Q_INVOKABLE void revokeOthers();
    Q_INVOKABLE void revokeDevice(const QVariant &id);
    Q_INVOKABLE void calendarConnect();
    Q_INVOKABLE void calendarSync();
    Q_INVOKABLE void calendarDisconnect();

    QCoro::Task<> changeAvatarAsync();
    QCoro::Task<> saveNameAsync();
    QCoro::Task<> changePasswordAsync();
    QCoro::Task<> enable2faAsync();
    QCoro::Task<> disable2faAsync();
    QCoro::Task<> startCallerIdVerifyAsync();
    QCoro::Task<> removeCallerIdAsync();
    QCoro::Task<> saveLimitsAsync();
    QCoro::Task<> revokeOthersAsync();
    QCoro::Task<> revokeDeviceAsync(QJsonValue id);
    QCoro::Task<> calendarConnectAsync();
    QCoro::Task<> calendarSyncAsync();
    QCoro::Task<> calendarDisconnectAsync();

    // The page is alive and still the router's current location.
    bool shown() const;
    // A snack message, only while the page is shown.
    void snack(const QString &text) const;
    SessionNotifier *session() const;
    // A redraw: the three lists are asked for again (triggers of one event-loop turn count once).
    void redraw();

signals:
    void nameTextChanged();
    void limitTextChanged();
    void busyChanged();
    void callerIdMethodChanged();
    void sessionChanged();
    void listsChanged();

private:
    // Shows a dialog with its state and waits until it closes; the state learns its sheet.
    QCoro::Task<QVariant> showDialog(SettingsDialogState *state, Sheets::Sheet sheet);
    void setBusy(bool SettingsScreenState::*mark, bool on);
    void setNameBusy(bool on) { setBusy(&SettingsScreenState::m_nameBusy, on); }
    void setCallerIdBusy(bool on) { setBusy(&SettingsScreenState::m_callerIdBusy, on); }
    void setLimitsBusy(bool on) { setBusy(&SettingsScreenState::m_limitsBusy, on); }
    void setTwoFactorBusy(bool on) { setBusy(&SettingsScreenState::m_twoFactorBusy, on); }
    QCoro::Task<> enable2faSteps();
    QCoro::Task<> fetchSessionsSteps(std::optional<QJsonArray> *value);
    QCoro::Task<> fetchDevicesSteps(std::optional<QJsonArray> *value);
    QCoro::Task<> fetchCalendarSteps(std::optional<QJsonObject> *value);
    QCoro::Task<> disable2faSteps();
    QCoro::Task<> startCallerIdVerifySteps();
    QCoro::Task<> saveNameSteps();
    QCoro::Task<> removeCallerIdSteps();
    QCoro::Task<> saveLimitsSteps();
    QCoro::Task<> revokeOthersSteps();
    QCoro::Task<> revokeDeviceSteps(QJsonValue id);
    QCoro::Task<> calendarConnectSteps();
    QCoro::Task<> calendarSyncSteps();
    QCoro::Task<> calendarDisconnectSteps();
    void fetchLists();
    QCoro::Task<> fetchSessions(quint64 generation);
    QCoro::Task<> fetchDevices(quint64 generation);
    QCoro::Task<> fetchCalendar(quint64 generation);

    QPointer<ProviderScope> m_scope;
    QString m_name;
    QString m_dailyLimit;
    QString m_lowBalance;
    bool m_nameBusy = false;
    bool m_avatarBusy = false;
    bool m_twoFactorBusy = false;
    // The server accepted a set-up code but the user record could not be read again: the card
    // shows two-factor on until the record itself changes.
    bool m_twoFactorAccepted = false;
    bool m_callerIdBusy = false;
    bool m_limitsBusy = false;
    QString m_callerIdMethod = QStringLiteral("sms");

    QTimer m_redraw;
    quint64 m_generation = 0;
    // The generation each list was last taken from: an older answer never replaces a newer one.
    quint64 m_sessionsGen = 0, m_devicesGen = 0, m_calendarGen = 0;
    std::optional<QJsonArray> m_sessions;
    std::optional<QJsonArray> m_devices;
    std::optional<QJsonObject> m_calendar;
};

// CallerId.Shared, .Verified, .Unverified in a view.
namespace CallerIdForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(settings)
QML_NAMED_ELEMENT(CallerId)
} // namespace CallerIdForeign
