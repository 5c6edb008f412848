#pragma once

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>

class ProviderScope;
class SessionNotifier;
class SessionState;

// The rules of the wallet, free of any view.
namespace wallet {
// The four carousel entries {value, label}: WALLET BALANCE, SMS CREDIT, VOICE CREDIT, REWARD POINTS.
QVariantList balanceItems(const QJsonObject &balances);
// Cash credited and debited over the whole list, in dollars; other balances are not counted.
struct Totals
{
    double credits = 0;
    double debits = 0;
};
Totals totals(const QJsonArray &movements);
// One movement as a row {label, icon, color, amount, amountColor, date}.
QVariantMap txRow(const QJsonObject &record);
// "Mar 5, 2026 · 9:07 PM" in local time, "Earlier" without a readable time.
QString longDate(const QJsonValue &at);
// "Pay $10.00 with card", the amount in the user's currency.
QString payLabel(const SessionState &session, qint64 amountMinor);
} // namespace wallet

// The wallet's state: the balances of the session, the movements of activityProvider, the
// redeem code kept while the wallet is shown, and the money operations. No busy mark: a second
// top-up or redeem may start while the first runs.
class WalletScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList balances READ balances NOTIFY sessionChanged)
    Q_PROPERTY(QString mainBalance READ mainBalance NOTIFY sessionChanged)
    Q_PROPERTY(QString totalCredits READ totalCredits NOTIFY activityChanged)
    Q_PROPERTY(QString totalDebits READ totalDebits NOTIFY activityChanged)
    Q_PROPERTY(listphase::Phase txPhase READ txPhase NOTIFY activityChanged)
    Q_PROPERTY(QVariantList txRows READ txRows NOTIFY activityChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    static constexpr int kRecentRows = 5;
    static constexpr qint64 kDefaultTopUpMinor = 1000;

    explicit WalletScreenState(QObject *parent = nullptr);
    ~WalletScreenState() override;

    QVariantList balances() const;
    QString mainBalance() const;
    QString totalCredits() const;
    QString totalDebits() const;
    listphase::Phase txPhase() const;
    QVariantList txRows() const;
    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool refreshing() const { return m_refreshing; }

    // The add-funds sheet, opened on the 1000 preset; a chosen amount starts the card top-up.
    Q_INVOKABLE void openAddFunds();
    QCoro::Task<> openAddFundsAsync();
    // The redeem sheet over `code`; its button or Enter redeems.
    Q_INVOKABLE void openRedeem();
    QCoro::Task<> openRedeemAsync();
    Q_INVOKABLE void payWithCard(qint64 amountMinor);
    QCoro::Task<> payWithCardAsync(qint64 amountMinor);
    Q_INVOKABLE void redeem();
    QCoro::Task<> redeemAsync();
    // Pull-to-refresh: the user again, then the movements; a failed read ends silently.
    Q_INVOKABLE void refresh();
    QCoro::Task<> refreshAsync();
    // Replaces the location: "/billing" and "/plans".
    Q_INVOKABLE void go(const QString &route);

signals:
    void sessionChanged();
    void activityChanged();
    void codeChanged();
    void refreshingChanged();

private:
    QCoro::Task<> payWithCardSteps(qint64 amountMinor);
    QCoro::Task<> redeemSteps();
    bool shown() const;
    void snack(const QString &text);
    void setRefreshing(bool on);

    ProviderScope *m_scope;
    SessionNotifier *m_session;
    AsyncProvider<QJsonArray> *m_activity;
    AsyncProviderBase::Watch m_activityWatch;
    QString m_code;
    bool m_refreshing = false;
};
