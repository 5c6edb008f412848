#pragma once

#include "core/providers/async_provider.h"

#include <QJsonArray>
#include <QObject>
#include <QVariantList>

// How a list stands for its view, the same way for every list (ListPhase.List in QML).
namespace listphase {
Q_NAMESPACE
enum Phase {
    Loading, // nothing fetched yet, or a retry after a failure
    Error,
    Empty,
    List, // rows to show (for one record: the record is there)
};
Q_ENUM_NS(Phase)

// A retry after a failed fetch: the rows it still holds are older than the failure shown.
inline bool retryingAfterFailure(const AsyncProviderBase &provider)
{
    return provider.loading() && provider.hasError();
}

// The one rule: a failure shows the error; nothing fetched yet, or a retry after a failure,
// shows the spinner; a re-fetch after an invalidation keeps the rows it had. `empty` is asked
// only once there is a value. No provider yet is loading.
template<typename IsEmpty>
Phase of(const AsyncProviderBase *provider, IsEmpty empty)
{
    if (!provider)
        return Loading;
    if (provider->status() == AsyncProviderBase::Failed)
        return Error;
    if (!provider->hasValue() || retryingAfterFailure(*provider))
        return Loading;
    return empty() ? Empty : List;
}

// For a provider whose value is one record, or a list shown whatever its length.
inline Phase of(const AsyncProviderBase *provider)
{
    return of(provider, [] { return false; });
}

inline Phase of(const AsyncProvider<QJsonArray> &provider)
{
    return of(&provider, [&provider] { return provider.value()->isEmpty(); });
}

// The first `limit` rows (all of them when negative) made by `row`; none unless the phase is List.
template<typename Row>
QVariantList rowsOf(const AsyncProvider<QJsonArray> &provider, qsizetype limit, Row row)
{
    QVariantList rows;
    if (of(provider) != List)
        return rows;
    const QJsonArray &list = *provider.value();
    const qsizetype count = limit < 0 ? list.size() : qMin(limit, list.size());
    for (qsizetype i = 0; i < count; ++i)
        rows << row(list.at(i).toObject());
    return rows;
}
} // namespace listphase
