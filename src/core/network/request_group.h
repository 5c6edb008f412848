#pragma once

#include <QList>
#include <QPointer>

class QNetworkReply;

// The requests sent while a group is joined, so that their owner can stop them all once their
// answer no longer matters (a provider's fetch after a newer one began, or after its last
// watcher left). An abandoned request still holds one of the few connections the network layer
// opens to a host, and a request the person asked for would wait behind it.
class RequestGroup
{
public:
    RequestGroup() = default;
    RequestGroup(const RequestGroup &) = delete;
    RequestGroup &operator=(const RequestGroup &) = delete;

    // Stops every request of the group still under way; each fails as a dropped connection.
    void abort();

    // While it lives, every request the client sends on this thread joins `group` (or none).
    class Joined
    {
    public:
        explicit Joined(RequestGroup *group);
        ~Joined();
        Joined(const Joined &) = delete;
        Joined &operator=(const Joined &) = delete;

    private:
        RequestGroup *m_outer;
    };

    // Called by the client for each request it sends.
    static void join(QNetworkReply *reply);

private:
    QList<QPointer<QNetworkReply>> m_replies;
};
