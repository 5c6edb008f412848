#pragma once

#include <functional>

class QNetworkReply;
class QTimer;

// Ends a reply that is still under way, as abort() does. A reply whose error has arrived but whose
// end has not yet been delivered (Qt's network thread sends the two as separate events, and a timer
// can run between them) is left to finish by itself: aborting it then records a second error, which
// Qt answers with an internal-problem warning.
void stopReply(QNetworkReply *reply);

// When `timer` fires, stops `reply` (calling `onStop` first), but only once the events Qt's network
// thread has already posted for it are handled: while this thread was busy the reply may have
// finished, or sent bytes that start the timer again, and must not then be cut off as silent.
// The check belongs to the timer: it is dropped if the timer goes first.
void stopOnTimeout(QTimer &timer, QNetworkReply *reply, std::function<void()> onStop = {});
