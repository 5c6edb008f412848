#pragma once

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"
#include "widgets/kit/balance_carousel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <QVariantList>
#include <QCoroTask>
#include <optional>

class ProviderScope;
class SessionNotifier;

// The rules of the home screen, free of any view.
namespace dashboard {
// The four carousel entries {value, label}: ACCOUNT, SMS, VOICE, POINTS.
QVariantList balanceItems(const QJsonObject &balances);
// The wallet's `balances`, an empty object when the wallet or its balances are absent.
QJsonObject balancesOf(const std::optional<QJsonObject> &user);
// The plan's name as text, "Free" without one.
QString planName(const std::optional<QJsonObject> &plan);
// "Valid until Mar 5, 2026" from the subscription's renews_at (else current_period_end),
// or "<plan> plan" when there is no readable time.
QString validity(const QJsonObject &user, const QString &planName);
// The feature cards shown for these add-ons: {title, subtitle, icon, color, route}.
QVariantList featureCards(const QStringList &addons);
// The four counters {label, icon, color, value}; value 0 without data.
QVariantList statistics(const std::optional<QJsonObject> &stats);
// One movement as a row {label, icon, color, amount, date}.
QVariantMap activityRow(const QJsonObject &record);
QString activityAmount(const QJsonObject &record);
// "Mar 5, 2026 · 09:07" in local time, "Earlier" without a readable time.
QString longDate(const QJsonValue &at);
} // namespace dashboard

// The home screen's state: the session's balances, plan and add-ons, the statistics and the
// recent activity, each following its own provider, and pull-to-refresh.
class DashboardScreen : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DashboardController)
    Q_PROPERTY(QVariantList balances READ balances NOTIFY sessionChanged)
    Q_PROPERTY(QString validity READ validity NOTIFY sessionChanged)
    Q_PROPERTY(QVariantList features READ features NOTIFY sessionChanged)
    Q_PROPERTY(QVariantList statistics READ statistics NOTIFY statisticsChanged)
    Q_PROPERTY(listphase::Phase activityPhase READ activityPhase NOTIFY activityChanged)
    Q_PROPERTY(QVariantList activityRows READ activityRows NOTIFY activityChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    static constexpr int kActivityRows = 4;

    explicit DashboardScreen(QObject *parent = nullptr);
    ~DashboardScreen() override;

    QVariantList balances() const;
    QString validity() const;
    QVariantList features() const;
    QVariantList statistics() const;
    listphase::Phase activityPhase() const;
    QVariantList activityRows() const;
    bool refreshing() const { return m_refreshing; }

    // Pull-to-refresh: the user again, then the activity and the statistics; a failed user
    // read ends it silently and leaves the lists alone.
    Q_INVOKABLE void refresh();
    QCoro::Task<> refreshAsync();
    // Replaces the location: "/wallet" and the feature routes.
    Q_INVOKABLE void go(const QString &route);

signals:
    void sessionChanged();
    void statisticsChanged();
    void activityChanged();
    void refreshingChanged();

private:
    void setRefreshing(bool on);

    ProviderScope *m_scope;
    SessionNotifier *m_session;
    AsyncProvider<QJsonArray> *m_activity;
    AsyncProvider<QJsonObject> *m_stats;
    AsyncProviderBase::Watch m_activityWatch;
    AsyncProviderBase::Watch m_statsWatch;
    bool m_refreshing = false;
};

// The statistics provider as the dashboard reads it (the `data` object of GET /me/stats).
AsyncProvider<QJsonObject> *dashboardStats(ProviderScope *scope);
