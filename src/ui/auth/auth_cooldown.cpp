/*
 * Counts the resend cooldown down from 45, one per timer tick, emitting changed at every start and
 * every tick.
 */
#include "ui/auth/auth_cooldown.h"

#include "core/format/format.h"

AuthCooldown::AuthCooldown(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &AuthCooldown::tick);
}

void AuthCooldown::start()
{
    m_timer.stop();
    m_seconds = kSeconds;
    emit changed();
    m_timer.start();
}

void AuthCooldown::tick()
{
    if (m_seconds > 0)
        --m_seconds;
    // After 45 ticks the count rests at 0 and the timer stops.
    if (m_seconds <= 0)
        m_timer.stop();
    emit changed();
}

QString AuthCooldown::mmss(int seconds)
{
    return fmt::minutesSeconds(seconds);
}
