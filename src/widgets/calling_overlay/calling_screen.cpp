/*
 * Runs the live call view's state: status polling, a local elapsed-time clock, hang-up, and
 * showing and tearing down the view. start() creates the poll timer, sends one poll at once and
 * then one per tick; each poll carries a rising sequence number, so apply() can drop replies that
 * arrive after a newer one. The first "in_progress" reply starts a one-second clock, and a
 * terminal status or a hang-up calls finish(), which stops both timers. showCallingScreen creates
 * the state, starts it, shows the sheet, and disposes of and deletes the state once the sheet
 * completes.
 */
#include "widgets/calling_overlay/calling_screen.h"

#include <QQmlEngine>

#include "core/detached.h"
#include "core/format/format.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/sheets.h"

#include <QTimer>
#include <cmath>

namespace calling {

// Any other status, "queued", "ringing" and "in_progress" included, keeps the call going.
bool isTerminal(const QString &status)
{
    static const QStringList kTerminal{QStringLiteral("completed"), QStringLiteral("failed"),
                                       QStringLiteral("no_answer"), QStringLiteral("canceled"),
                                       QStringLiteral("busy")};
    return kTerminal.contains(status);
}

QString mmss(qint64 seconds)
{
    return fmt::minutesSeconds(seconds);
}

} // namespace calling

namespace {

class QtCallTimer final : public CallTimer
{
public:
    void start(int intervalMs, std::function<void()> tick) override
    {
        // A restarted timer drops its earlier tick before connecting the new one, so one timeout
        // never runs two callbacks.
        QObject::disconnect(&m_timer, nullptr, nullptr, nullptr);
        // The timer is the connection's context, so the connection goes away with the timer.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(tick));
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// duration_sec cut to whole seconds; nothing for a value that is not a plausible number.
std::optional<qint64> seconds(const QJsonValue &value)
{
    // Only JSON numbers count; the string "12" is rejected.
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // NaN, infinity, negatives and values above 1e9 are rejected; 12.9 becomes 12.
    if (!std::isfinite(d) || d < 0 || d > 1e9)
        return std::nullopt;
    return qint64(std::trunc(d));
}

} // namespace

CallingScreenState::CallingScreenState(SessionNotifier *session, qint64 callId, QString callerId, QString to,
                                       CallTimerFactory timers, QObject *parent)
    : QObject(parent), m_session(session), m_callId(callId), m_callerId(std::move(callerId)), m_to(std::move(to)),
      m_timers(std::move(timers))
{
}

CallingScreenState::~CallingScreenState()
{
    dispose();
}

std::unique_ptr<CallTimer> CallingScreenState::makeTimer()
{
    // Without a factory the real QTimer-backed timer is used.
    if (m_timers)
        return m_timers();
    return std::make_unique<QtCallTimer>();
}

void CallingScreenState::start()
{
    // A second start, or a start after dispose, does nothing.
    if (m_poll || m_disposed)
        return;
    m_poll = makeTimer();
    pollOnce();
    // The timer is not started if the first poll has already ended or disposed of the state.
    if (m_ended || m_disposed || !m_poll)
        return;
    m_poll->start(kPollMs, [this] { pollOnce(); });
}

void CallingScreenState::dispose()
{
    // The flag is set first: replies and clock ticks check it and then change nothing.
    m_disposed = true;
    if (m_poll)
        m_poll->stop();
    if (m_clock)
        m_clock->stop();
}

void CallingScreenState::pollOnce()
{
    if (m_disposed || m_ended || !m_session)
        return;
    // Polls are numbered 1, 2, 3… and sent without waiting for earlier replies.
    const quint64 seq = ++m_sent;
    // A failed poll is dropped: the next tick tries again.
    Detached(lcWidgets(), "live call: poll", this).repeatable().start(&CallingScreenState::pollSteps, seq);
}

QCoro::Task<> CallingScreenState::pollSteps(quint64 seq)
{
    // Both the state and the session can be gone when the reply arrives; each is checked through
    // its QPointer.
    QPointer<CallingScreenState> self(this);
    QPointer<SessionNotifier> session(m_session);
    if (!session)
        co_return;
    const QJsonObject reply = co_await session->getCallStatus(QJsonValue(m_callId));
    if (self)
        self->apply(seq, reply);
}

// Example: polls 3 and 4 are in flight and 4 answers first; m_applied becomes 4, so the late reply
// to 3 is dropped.
void CallingScreenState::apply(quint64 seq, const QJsonObject &reply)
{
    // After the end, or behind a newer reply already shown, a reply changes nothing.
    if (m_disposed || m_ended || seq <= m_applied)
        return;
    m_applied = seq;
    const QJsonValue status = reply.value(QStringLiteral("status"));
    // An absent or null status reads as "queued".
    m_status = status.isUndefined() || status.isNull() ? QStringLiteral("queued") : SessionNotifier::jsonText(status);
    // A missing or implausible duration keeps the last good value.
    if (reply.contains(QStringLiteral("duration_sec"))) {
        if (const auto s = seconds(reply.value(QStringLiteral("duration_sec"))))
            m_durationSec = *s;
    }
    // The clock starts once, on the first "in_progress"; it counts its own ticks and does not
    // follow the server's duration.
    if (m_status == QLatin1String("in_progress") && !m_clock) {
        m_clock = makeTimer();
        m_clock->start(kClockMs, [this] {
            if (m_disposed || m_ended)
                return;
            ++m_elapsed;
            emit changed();
        });
    }
    // finish() emits changed itself, so this returns to avoid a second emit.
    if (calling::isTerminal(m_status)) {
        finish();
        return;
    }
    emit changed();
}

// The timers stop even after the end or a dispose; changed is emitted only the first time.
void CallingScreenState::finish()
{
    if (m_poll)
        m_poll->stop();
    if (m_clock)
        m_clock->stop();
    if (m_disposed || m_ended)
        return;
    m_ended = true;
    emit changed();
}

void CallingScreenState::hangup()
{
    // A hang-up already under way, or a call already over, ignores further presses.
    if (m_hangingUp || m_ended)
        return;
    hangupAsync();
}

QCoro::Task<> CallingScreenState::hangupAsync()
{
    // A failure is not reported: the view ends anyway, wherever the router stands.
    return Detached(lcWidgets(), "live call: hang up", this)
        .on(RoutePage(nullptr))
        .fails([this](const ApiError *) { finish(); })
        .task(&CallingScreenState::hangupSteps);
}

QCoro::Task<> CallingScreenState::hangupSteps()
{
    // Checked again because the steps run later, after a reply may already have ended the call.
    if (m_hangingUp || m_ended)
        co_return;
    QPointer<CallingScreenState> self(this);
    m_hangingUp = true;
    emit changed();
    if (m_session)
        co_await m_session->hangupCall(QJsonValue(m_callId));
    // The call ends on a successful hang-up whatever the last status was; from "in_progress" that
    // reads "Ended" and counts as endedBadly.
    if (self)
        self->finish();
}

QString CallingScreenState::callerLine() const
{
    return m_callerId.isEmpty() ? QString() : QStringLiteral("Caller ID  ") + m_callerId;
}

QString CallingScreenState::statusLabel() const
{
    if (!m_ended) {
        if (m_status == QLatin1String("in_progress"))
            return QStringLiteral("In call");
        if (m_status == QLatin1String("ringing"))
            return QStringLiteral("Ringing…");
        return QStringLiteral("Calling…");
    }
    if (m_status == QLatin1String("completed"))
        return QStringLiteral("Call ended");
    if (m_status == QLatin1String("no_answer"))
        return QStringLiteral("No answer");
    if (m_status == QLatin1String("busy"))
        return QStringLiteral("Busy");
    if (m_status == QLatin1String("failed"))
        return QStringLiteral("Call failed");
    return QStringLiteral("Ended");
}

// While live the local clock is shown; after the end the server's duration, if one arrived;
// otherwise nothing.
QString CallingScreenState::clockText() const
{
    if (live())
        return calling::mmss(m_elapsed);
    if (m_ended && m_durationSec)
        return calling::mmss(*m_durationSec);
    return {};
}

QCoro::Task<> showCallingScreen(ProviderScope *scope, qint64 callId, std::optional<QString> callerId, QString to)
{
    QPointer<Sheets> sheets(scope->sheets());
    // The state is parented to the sheets object, and the QPointer notices if it is deleted with
    // them.
    QPointer<CallingScreenState> state(
        new CallingScreenState(scope->session(), callId, callerId.value_or(QString()), std::move(to), {}, sheets));
    // Handed to the view as a property: the view must never collect it; it goes with deleteLater below.
    QQmlEngine::setObjectOwnership(state.data(), QQmlEngine::CppOwnership);
    // Started before the view is shown, so the first poll goes out at once.
    state->start();
    const QVariantMap props{{QStringLiteral("call"), QVariant::fromValue<QObject *>(state.data())}};
    // The runner keeps a failure of the view: the state is disposed of whatever happened.
    auto view = Detached(lcWidgets(), "live call: view", sheets.data())
                    .repeatable()
                    .task(&Sheets::show, Sheets::Sheet::CallingScreen, props);
    co_await std::move(view);
    // Skipped when the state was already deleted with its parent.
    if (state) {
        state->dispose();
        state->deleteLater();
    }
}
