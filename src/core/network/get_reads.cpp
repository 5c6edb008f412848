#include "core/network/get_reads.h"

#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/off_thread.h"

namespace reads {

QCoro::Task<QJsonArray> list(ApiClient *api, QString path)
{
    // A history of ten thousand rows takes long to decode: that runs on a worker thread.
    auto request = api->getJsonBytes(path);
    QByteArray bytes = co_await std::move(request);
    auto decoding = offThread([bytes = std::move(bytes)] { return reply::listUnderData(ApiClient::decode(bytes)); });
    co_return co_await std::move(decoding);
}

QCoro::Task<QJsonArray> requiredList(ApiClient *api, QString path, QString what)
{
    auto request = api->get(path);
    const QJsonValue body = co_await std::move(request);
    const QJsonValue data = body.isObject() ? body.toObject().value(QStringLiteral("data")) : QJsonValue();
    if (!data.isArray())
        throw ShapeError(what);
    co_return data.toArray();
}

QCoro::Task<QJsonObject> wholeBody(ApiClient *api, QString path)
{
    auto request = api->get(path);
    const QJsonValue body = co_await std::move(request);
    co_return reply::wholeBody(body);
}

QCoro::Task<QJsonObject> record(ApiClient *api, QString path)
{
    auto request = api->get(path);
    const QJsonValue body = co_await std::move(request);
    co_return reply::recordUnderData(body);
}

} // namespace reads
