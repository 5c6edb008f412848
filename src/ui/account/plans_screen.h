#pragma once

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>
#include <optional>

class ProviderScope;
class SessionState;

// The rules of the plans screen, free of any view.
namespace plans {
// The user's own plan as the session holds it.
struct Current
{
    std::optional<QString> key;
    QString name = QStringLiteral("Free");
    qint64 minutes = 0;
    double price = 0;
    std::optional<QString> market;
    bool free() const { return price == 0; }
    bool highest = false;
};
Current currentOf(const SessionState &session);

// The feature list by name, starting with the minutes line.
QStringList features(const QJsonObject &plan);
// price_display, else "$29" or "$29.99".
QString priceText(const QJsonObject &plan);
// "  / month" follows the price when price_minor / 100 is above 0.
bool perMonth(const QJsonObject &plan);
// "120 Call Minutes" or "Pay-as-you-go".
QString minutesLine(const QJsonObject &plan);
// The plans the user can move to (same market or none, not cheaper), cheapest first.
QJsonArray offered(const QJsonArray &all, const Current &current);
// The plan after the user's own among the offered ones; none for the top plan.
std::optional<QJsonObject> nextPlan(const QJsonArray &offered, const Current &current);
// The four tiles {icon, label, value, caption}.
QVariantList stats(const Current &current, const QDate &today);
// One card {key, name, icon, price, perMonth, minutes, features, padding, isCurrent, pro}.
QVariantMap card(const QJsonObject &plan, const Current &current, int maxFeatures);
} // namespace plans

// The plans screen: the stat tiles, the offered plans in rows, the upgrade button and the plan
// switch. The buttons keep no busy mark.
class PlansScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(listphase::Phase phase READ phase NOTIFY plansChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY plansChanged)
    Q_PROPERTY(QVariantList stats READ stats NOTIFY plansChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY plansChanged)
    Q_PROPERTY(QString upgradeLabel READ upgradeLabel NOTIFY plansChanged)

public:
    explicit PlansScreenState(QObject *parent = nullptr);
    ~PlansScreenState() override;

    listphase::Phase phase() const;
    QString errorText() const;
    QVariantList stats() const;
    QVariantList cards() const;
    // "Upgrade to Pro", empty when there is no next plan.
    QString upgradeLabel() const;

    // Switches to the plan at once, without payment and without confirmation.
    Q_INVOKABLE void choose(const QString &key);
    QCoro::Task<> chooseAsync(QString key);
    Q_INVOKABLE void upgrade();
    // Fetches the list again (after a failed load).
    Q_INVOKABLE void refresh();

signals:
    void plansChanged();

private:
    QCoro::Task<> chooseSteps(QString key);
    QJsonArray offeredPlans() const;

    ProviderScope *m_scope;
    AsyncProvider<QJsonArray> *m_plans;
    AsyncProviderBase::Watch m_watch;
};
