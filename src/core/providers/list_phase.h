#pragma once

#include "core/providers/async_provider.h"

#include <QJsonArray>
#include <QString>
#include <QVariantList>

// A retry after a failed fetch: the rows it still holds are older than the failure shown.
inline bool retryingAfterFailure(const AsyncProviderBase &provider)
{
    return provider.loading() && provider.hasError();
}

// How a list provider stands for a view: "error", "loading" (nothing fetched yet, or a retry
// after a failure), "empty" or "list". A re-fetch after an invalidation keeps the rows it had.
inline QString listPhaseOf(const AsyncProvider<QJsonArray> &provider)
{
    if (provider.status() == AsyncProviderBase::Failed)
        return QStringLiteral("error");
    if (!provider.value() || retryingAfterFailure(provider))
        return QStringLiteral("loading");
    return provider.value()->isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

// The first `limit` rows (all of them when negative) made by `row`; none unless the phase is "list".
template<typename Row>
QVariantList listRowsOf(const AsyncProvider<QJsonArray> &provider, qsizetype limit, Row row)
{
    QVariantList rows;
    if (listPhaseOf(provider) != QLatin1String("list"))
        return rows;
    const QJsonArray &list = *provider.value();
    const qsizetype count = limit < 0 ? list.size() : qMin(limit, list.size());
    for (qsizetype i = 0; i < count; ++i)
        rows << row(list.at(i).toObject());
    return rows;
}
