/*
 * Stops replies that are still running with no error yet. A timeout's stop is deferred through the
 * event queue, so events the network thread already posted are handled first.
 */
#include "core/network/reply_stop.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

void stopReply(QNetworkReply *reply)
{
    if (reply && reply->isRunning() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

void stopOnTimeout(QTimer &timer, QNetworkReply *reply, std::function<void()> onStop)
{
    QObject::connect(&timer, &QTimer::timeout, reply, [t = &timer, r = QPointer(reply), onStop] {
        // Queued behind whatever the network thread posted before the timer fired.
        QMetaObject::invokeMethod(
            t,
            [t, r, onStop] {
                // A timer restarted by newly arrived bytes is active again, so this stop is
                // dropped.
                if (!r || !r->isRunning() || r->error() != QNetworkReply::NoError || t->isActive())
                    return;
                if (onStop)
                    onStop();
                r->abort();
            },
            Qt::QueuedConnection);
    });
}
