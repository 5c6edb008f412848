/*
 * Keeps a provider's watcher count, status, error and fetch generation in step. A Watch adds one
 * watcher when made and removes it once, on reset or destruction. The first watcher starts a fetch
 * and the last one queues a disposal. Each start, disposal or drop raises the generation and
 * aborts the previous request group, so a result from an older fetch is ignored.
 */
#include "core/providers/async_provider.h"

#include <QTimer>

AsyncProviderBase::Watch::Watch(AsyncProviderBase *provider) : m_provider(provider)
{
    if (provider)
        provider->addWatcher();
}

AsyncProviderBase::Watch::Watch(Watch &&other) noexcept : m_provider(std::move(other.m_provider))
{
    other.m_provider.clear();
}

AsyncProviderBase::Watch &AsyncProviderBase::Watch::operator=(Watch &&other) noexcept
{
    if (this != &other) {
        // Releases the watch this one held before taking over the other's, so the count stays
        // right.
        reset();
        m_provider = std::move(other.m_provider);
        other.m_provider.clear();
    }
    return *this;
}

AsyncProviderBase::Watch::~Watch()
{
    reset();
}

void AsyncProviderBase::Watch::reset()
{
    if (m_provider)
        m_provider->removeWatcher();
    m_provider.clear();
}

void AsyncProviderBase::addWatcher()
{
    ++m_watchers;
    // A provider already Ready, such as one kept alive or one whose disposal is still queued, is
    // not fetched again here.
    if (m_watchers == 1 && m_status == Idle)
        start();
}

void AsyncProviderBase::removeWatcher()
{
    if (m_watchers == 0)
        return;
    --m_watchers;
    if (m_watchers == 0 && !m_keepAlive)
        // Next turn of the loop, so a view rebuilt in the same turn keeps the data.
        QTimer::singleShot(0, this, &AsyncProviderBase::disposeIfUnwatched);
}

void AsyncProviderBase::disposeIfUnwatched()
{
    if (m_watchers > 0 || m_keepAlive || m_status == Idle)
        return;
    // Raising the generation makes a fetch still in flight discard its result when it returns.
    ++m_generation;
    stopRequests();
    dropValue();
    m_error = nullptr;
    m_status = Idle;
    emit changed();
}

void AsyncProviderBase::invalidate()
{
    if (m_watchers > 0 || (m_keepAlive && m_status != Idle)) {
        start();
        return;
    }
    ++m_generation;
    stopRequests();
    dropValue();
    m_error = nullptr;
    if (m_status != Idle) {
        m_status = Idle;
        emit changed();
    }
}

void AsyncProviderBase::start()
{
    // m_error is left set, so a retry after a failure reads as loading with an error until it
    // finishes.
    const quint64 generation = ++m_generation;
    stopRequests();
    m_requests = std::make_unique<RequestGroup>();
    m_status = Loading;
    emit changed();
    fetchValue(generation);
}

void AsyncProviderBase::finishFetch(quint64 generation, std::exception_ptr error)
{
    if (!current(generation))
        return;
    m_error = error;
    // On failure the previous value stays, because fetchValue assigns only a fresh value.
    m_status = error ? Failed : Ready;
    emit changed();
}

void AsyncProviderBase::stopRequests()
{
    if (m_requests)
        m_requests->abort();
}
