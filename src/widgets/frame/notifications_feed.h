#pragma once

#include "core/providers/async_provider.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QCoroTask>

class ProviderScope;

// The notification feed as the header and the sheet read it (the whole body of GET
// /notifications: `data` and optionally `unread`), and marking one read.
AsyncProvider<QJsonObject> *notificationFeed(ProviderScope *scope);
QCoro::Task<> markNotificationRead(ProviderScope *scope, QJsonValue id);
// A notification is unread while its `read_at` is absent or null.
bool notificationIsUnread(const QJsonObject &notification);
