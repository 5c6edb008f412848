/*
 * Wraps the client's GET calls in the reads the screens share: a list under data decoded on a
 * worker thread, a required list, the whole body or the object under data. Each function awaits
 * one request, and errors from the client and the reply helpers pass up unchanged.
 */
#include "core/network/get_reads.h"

#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/json_slices.h"
#include "core/off_thread.h"

namespace {
// A history of ten thousand rows takes long to decode: that runs on a worker thread. Started
// from a plain function, as off_thread.h asks of coroutines.
QCoro::Task<QJsonArray> decodeList(QByteArray bytes)
{
    return offThread([bytes = std::move(bytes)] {
        QJsonArray out;
        // The elements are gathered slice by slice into one array. Input the scanner does not take
        // apart goes to the whole-body read, so both paths give the same list or the same error.
        jsonslices::read(
            bytes, [](const QByteArray &whole) { return reply::listUnderData(ApiClient::decode(whole)); },
            [&out](const QJsonArray &slice) {
                for (const QJsonValue &item : slice)
                    out.append(item);
            });
        return out;
    });
}
} // namespace

namespace reads {

QCoro::Task<QJsonArray> list(ApiClient *api, QString path)
{
    auto request = api->getJsonBytes(path);
    auto decoding = decodeList(co_await std::move(request));
    co_return co_await std::move(decoding);
}

QCoro::Task<QJsonArray> requiredList(ApiClient *api, QString path, QString what)
{
    auto request = api->get(path);
    const QJsonValue body = co_await std::move(request);
    // A body that is not an object, or has no data, gives an undefined value and so the ShapeError
    // below.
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
