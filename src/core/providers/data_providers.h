#pragma once

#include "core/providers/async_provider.h"

#include <QObject>

class ProviderScope;

// The server-backed data providers of the scope (activityProvider, smsHistoryProvider, ...).
class DataProviders : public QObject
{
    Q_OBJECT
public:
    explicit DataProviders(ProviderScope *scope);

private:
    ProviderScope *m_scope;
};
