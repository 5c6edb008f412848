#pragma once

#include "core/providers/async_provider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class ProviderScope;

// activityProvider: the wallet movements (ActivityRecord objects: type, sub, direction, amount,
// at) from GET /wallet/activity, in the server's order. A reply without a `data` array fails.
// One per scope, shared by every screen that watches it.
AsyncProvider<QJsonArray> *activityProvider(ProviderScope *scope);

// The fetch on its own.
QCoro::Task<QJsonArray> fetchActivity(ProviderScope *scope);
