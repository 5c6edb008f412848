#include "core/providers/data_providers.h"

#include "core/provider_scope.h"

DataProviders::DataProviders(ProviderScope *scope) : QObject(nullptr), m_scope(scope) {}
