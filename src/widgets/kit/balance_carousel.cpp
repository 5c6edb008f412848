/*
 * Drives a carousel's page index from a repeating timer. Each tick, while attached, asks the view
 * to animate to the next page, wrapping to 0. The page itself moves only when the view reports
 * back through settle. A static default interval, set before construction, overrides the 5000 ms
 * constant.
 */
#include "widgets/kit/balance_carousel.h"

namespace {
int s_defaultInterval = 0;
} // namespace

void BalanceCarousel::setDefaultInterval(int ms)
{
    s_defaultInterval = ms;
}

BalanceCarousel::BalanceCarousel(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(s_defaultInterval > 0 ? s_defaultInterval : kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &BalanceCarousel::tick);
    // Never paused: a swipe only moves the page the next tick starts from.
    m_timer.start();
}

void BalanceCarousel::setCount(int count)
{
    // Clamping to at least 1 keeps the modulo in tick from dividing by zero; shrinking from 4 to 2
    // pages while on page 3 settles on page 1.
    count = qMax(1, count);
    if (count == m_count)
        return;
    m_count = count;
    emit countChanged();
    if (m_page >= m_count)
        settle(m_count - 1);
}

void BalanceCarousel::setInterval(int ms)
{
    if (ms <= 0 || ms == m_timer.interval())
        return;
    m_timer.start(ms);
    emit intervalChanged();
}

void BalanceCarousel::setAttached(bool attached)
{
    if (attached == m_attached)
        return;
    m_attached = attached;
    emit attachedChanged();
}

void BalanceCarousel::settle(int page)
{
    if (page < 0 || page >= m_count || page == m_page)
        return;
    m_page = page;
    emit pageChanged();
}

void BalanceCarousel::tick()
{
    if (!m_attached)
        return;
    // With 4 pages, page 3 requests page 0.
    emit advanceRequested((m_page + 1) % m_count);
}
