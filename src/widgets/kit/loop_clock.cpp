/*
 * Drives LoopClock from the wall clock: a precise QTimer calls tick rate times a second, and each
 * tick reads the QElapsedTimer restarted at every run, so the position depends on time passed, not
 * on ticks counted. tick maps elapsed time through positionAt (forwards then back) or onceAt
 * (clamped), and setPosition signals only real changes.
 */
#include "widgets/kit/loop_clock.h"

#include <algorithm>

LoopClock::LoopClock(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // With the default rate of 8 this is 125 ms.
    m_timer.setInterval(1000 / m_rate);
    connect(&m_timer, &QTimer::timeout, this, &LoopClock::tick);
}

void LoopClock::setDuration(int ms)
{
    // A duration of at least 1 keeps positionAt and onceAt from dividing by zero.
    ms = std::max(1, ms);
    if (m_duration == ms)
        return;
    m_duration = ms;
    emit durationChanged();
}

void LoopClock::setRate(int perSecond)
{
    perSecond = std::clamp(perSecond, 1, 60);
    if (m_rate == perSecond)
        return;
    m_rate = perSecond;
    m_timer.setInterval(1000 / m_rate);
    emit rateChanged();
}

void LoopClock::setRepeat(bool repeat)
{
    if (m_repeat == repeat)
        return;
    m_repeat = repeat;
    emit repeatChanged();
}

void LoopClock::setRunning(bool running)
{
    // running is the timer's state, so a repeated value emits nothing.
    if (running == m_timer.isActive())
        return;
    if (running) {
        // Each run starts at the beginning of the loop, as an animation would.
        m_clock.start();
        setPosition(0);
        m_timer.start();
    } else {
        m_timer.stop();
    }
    emit runningChanged();
}

void LoopClock::restart()
{
    if (!m_timer.isActive()) {
        setRunning(true);
        return;
    }
    m_clock.start();
    setPosition(0);
    m_timer.start();
}

qreal LoopClock::positionAt(qint64 elapsedMs, int durationMs)
{
    const qint64 round = 2 * qint64(durationMs);
    const qint64 at = elapsedMs % round;
    // Example: duration 1000, elapsed 2300 gives 300, so 0.3; elapsed 1300 gives (2000 - 1300) /
    // 1000 = 0.7.
    return at <= durationMs ? qreal(at) / durationMs : qreal(round - at) / durationMs;
}

qreal LoopClock::onceAt(qint64 elapsedMs, int durationMs)
{
    return elapsedMs >= durationMs ? 1.0 : qreal(std::max<qint64>(0, elapsedMs)) / durationMs;
}

void LoopClock::tick()
{
    const qint64 elapsed = m_clock.elapsed();
    if (m_repeat) {
        setPosition(positionAt(elapsed, m_duration));
        return;
    }
    setPosition(onceAt(elapsed, m_duration));
    if (elapsed >= m_duration) {
        m_timer.stop();
        emit runningChanged();
        emit finished();
    }
}

void LoopClock::setPosition(qreal p)
{
    // Adding 1 to both values works around qFuzzyCompare failing for values near zero.
    if (qFuzzyCompare(1 + m_position, 1 + p))
        return;
    m_position = p;
    emit positionChanged();
}
