#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

class ProviderScope;
class SessionNotifier;

// A periodic timer the live call view runs its poll and clock on; tests drive their own.
class CallTimer
{
public:
    virtual ~CallTimer() = default;
    virtual void start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};
using CallTimerFactory = std::function<std::unique_ptr<CallTimer>()>;

namespace calling {
// The five statuses that end a call ("canceled" with one l).
bool isTerminal(const QString &status);
// Whole minutes (at least two digits), ":", seconds (two digits): 65 -> 01:05, 6000 -> 100:00.
QString mmss(qint64 seconds);
} // namespace calling

// The live call view's state: polls the call's status every 2 s (without waiting for earlier
// answers), runs a 1 s clock from the first "in_progress", ends on a terminal status or a hang-up.
class CallingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showCallingScreen")
    Q_PROPERTY(QString to READ to CONSTANT)
    Q_PROPERTY(QString callerLine READ callerLine CONSTANT)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QString clockText READ clockText NOTIFY changed)
    Q_PROPERTY(int elapsed READ elapsed NOTIFY changed)
    Q_PROPERTY(bool ended READ ended NOTIFY changed)
    Q_PROPERTY(bool hangingUp READ hangingUp NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(bool endedBadly READ endedBadly NOTIFY changed)

public:
    static constexpr int kPollMs = 2000;
    static constexpr int kClockMs = 1000;

    CallingScreenState(SessionNotifier *session, qint64 callId, QString callerId, QString to,
                       CallTimerFactory timers = {}, QObject *parent = nullptr);
    ~CallingScreenState() override;

    // The view is shown: one poll at once, then one every 2 s.
    void start();
    // The view is gone: both timers stop and no reply changes anything any more.
    void dispose();

    Q_INVOKABLE void hangup();
    QCoro::Task<> hangupAsync();

    QString to() const { return m_to; }
    // "Caller ID  " and the caller ID, or "" when there is none.
    QString callerLine() const;
    QString status() const { return m_status; }
    QString statusLabel() const;
    QString clockText() const;
    int elapsed() const { return int(m_elapsed); }
    std::optional<qint64> durationSec() const { return m_durationSec; }
    bool ended() const { return m_ended; }
    bool hangingUp() const { return m_hangingUp; }
    bool live() const { return m_status == QLatin1String("in_progress") && !m_ended; }
    bool endedBadly() const { return m_ended && m_status != QLatin1String("completed"); }
    bool clockStarted() const { return m_clock != nullptr; }
    bool polling() const { return m_poll && m_poll->isActive(); }

signals:
    void changed();

private:
    QCoro::Task<> pollSteps(quint64 seq);
    QCoro::Task<> hangupSteps();
    void pollOnce();
    // A reply to poll number `seq`; older replies than the last applied one and replies after
    // the end are dropped.
    void apply(quint64 seq, const QJsonObject &reply);
    void finish();
    std::unique_ptr<CallTimer> makeTimer();

    QPointer<SessionNotifier> m_session;
    qint64 m_callId;
    QString m_callerId;
    QString m_to;
    CallTimerFactory m_timers;
    QString m_status = QStringLiteral("queued");
    qint64 m_elapsed = 0;
    std::optional<qint64> m_durationSec;
    bool m_ended = false;
    bool m_hangingUp = false;
    bool m_disposed = false;
    quint64 m_sent = 0;
    quint64 m_applied = 0;
    std::unique_ptr<CallTimer> m_poll;
    std::unique_ptr<CallTimer> m_clock;
};

// Shows the live call view over the whole window and completes when it is closed (only after the
// call has ended, by "Close").
QCoro::Task<> showCallingScreen(ProviderScope *scope, qint64 callId, std::optional<QString> callerId, QString to);
