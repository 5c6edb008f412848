/*
 * A thread-local pointer names the group currently joined. Joined saves the previous one and
 * restores it, so scopes nest.
 */
#include "core/network/request_group.h"

#include "core/network/reply_stop.h"

#include <QNetworkReply>

namespace {
thread_local RequestGroup *joined = nullptr;
}

void RequestGroup::abort()
{
    const QList<QPointer<QNetworkReply>> replies = std::exchange(m_replies, {});
    for (const QPointer<QNetworkReply> &reply : replies)
        stopReply(reply.data());
}

RequestGroup::Joined::Joined(RequestGroup *group) : m_outer(joined)
{
    joined = group;
}

RequestGroup::Joined::~Joined()
{
    joined = m_outer;
}

void RequestGroup::join(QNetworkReply *reply)
{
    if (!joined)
        return;
    // Replies already destroyed are dropped on each join, so the list does not grow with finished
    // requests.
    joined->m_replies.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull(); });
    joined->m_replies << reply;
}
