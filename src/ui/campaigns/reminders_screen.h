#pragma once

#include "core/providers/async_provider.h"
#include "ui/campaigns/card_list.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>
#include <functional>

class ProviderScope;

// The rules of the reminders screen, free of any view.
namespace reminders {
// "3/5 09:07" in local time; "" when absent or unreadable.
QString cardTime(const QJsonValue &remindAtUtc);
// One card: {id, icon, tone, message, time, toNumber, status, pending}.
QVariantMap card(const QJsonObject &item);
// The sheet's time row: "2026-03-05  09:07".
QString timeRow(const QDateTime &local);
// The message field's label for a channel.
QString messageLabel(const QString &channel);
} // namespace reminders

// "/reminders": the list, cancel, pull-to-refresh and the create sheet.
class RemindersScreenState : public CardListState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RemindersScreenState(QObject *parent = nullptr);

    // Cancels card `index` at once; any failure (an id that is not an integer too) is ignored.
    Q_INVOKABLE void cancel(int index);
    QCoro::Task<> cancelAsync(int index);

private:
    QCoro::Task<> cancelSteps(int index);

public:
    Q_INVOKABLE void openCreate();
};

// The create sheet's state: the channel, the two fields, the time and the busy mark.
class CreateReminderSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString channel READ channel WRITE setChannel NOTIFY formChanged)
    Q_PROPERTY(QString toNumber READ toNumber WRITE setToNumber NOTIFY formChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY formChanged)
    Q_PROPERTY(QString messageLabel READ messageLabel NOTIFY formChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY formChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    // Tests fix the clock the sheet opens with; empty restores the system clock.
    static void setClock(std::function<QDateTime()> clock);

    explicit CreateReminderSheetState(QObject *parent = nullptr);

    QString channel() const { return m_channel; }
    void setChannel(const QString &channel);
    QString toNumber() const { return m_to; }
    void setToNumber(const QString &to);
    QString message() const { return m_message; }
    void setMessage(const QString &message);
    QString messageLabel() const { return reminders::messageLabel(m_channel); }
    QDateTime remindAt() const { return m_remindAt; }
    QString timeText() const { return reminders::timeRow(m_remindAt); }
    bool saving() const { return m_saving; }

    Q_INVOKABLE void pick();
    QCoro::Task<> pickAsync();
    Q_INVOKABLE void save();
    QCoro::Task<> saveAsync();

signals:
    void formChanged();
    void savingChanged();
    // The reminder was scheduled: the sheet closes.
    void finished();

private:
    QCoro::Task<> saveSteps();
    void setSaving(bool on);

    QPointer<ProviderScope> m_scope;
    QString m_channel = QStringLiteral("sms");
    QString m_to;
    QString m_message;
    QDateTime m_remindAt;
    bool m_saving = false;
    bool m_picking = false;
};
