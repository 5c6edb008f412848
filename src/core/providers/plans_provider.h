#pragma once

#include "core/providers/async_provider.h"

#include <QJsonArray>

class ProviderScope;

// plansProvider: the server's plans (PlanRecord objects) from GET /plans. Unlike the other
// lists it is kept for the whole run once fetched, watched or not, and fetched again only when
// invalidated. A reply without a `data` array fails.
AsyncProvider<QJsonArray> *plansProvider(ProviderScope *scope);
