#include "core/network/api_client.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <QCoroNetworkReply>
#include <cmath>
#include <memory>

#ifndef ORVINTA_API_ROOT
#define ORVINTA_API_ROOT "https://api.orvinta.com"
#endif

QUrl ApiClient::defaultRoot()
{
    return QUrl(QStringLiteral(ORVINTA_API_ROOT));
}

bool ApiClient::isAcceptableRoot(const QUrl &root)
{
    if (!root.isValid() || root.host().isEmpty())
        return false;
    if (root.scheme() == QLatin1String("https"))
        return true;
    if (root.scheme() != QLatin1String("http"))
        return false;
    if (root.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(root.host());
    return !address.isNull() && address.isLoopback();
}

ApiClient::ApiClient(Options options, QObject *parent)
    : QObject(parent),
      m_connectTimeoutMs(options.connectTimeoutMs),
      m_receiveTimeoutMs(options.receiveTimeoutMs)
{
    if (!isAcceptableRoot(options.root))
        throw std::invalid_argument("API root must be https (or http on a loopback host): "
                                    + options.root.toString().toStdString());
    QString base = options.root.toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    m_base = QUrl(base + QStringLiteral("/api/v1"));
    m_nam.setAutoDeleteReplies(false);
    m_nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QJsonValue ApiClient::decode(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError err{};
    // Wrapping accepts a scalar top-level value too.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + bytes + "]", &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().first();
}

QCoro::Task<QJsonValue> ApiClient::get(QString path, Query query)
{
    co_return decode(co_await send("GET", std::move(path), std::move(query), std::nullopt));
}

QCoro::Task<QJsonValue> ApiClient::post(QString path, std::optional<JsonBody> body)
{
    std::optional<QByteArray> bytes;
    if (body)
        bytes = body->toJson();
    co_return decode(co_await send("POST", std::move(path), {}, bytes));
}

QCoro::Task<QJsonValue> ApiClient::put(QString path, std::optional<JsonBody> body)
{
    std::optional<QByteArray> bytes;
    if (body)
        bytes = body->toJson();
    co_return decode(co_await send("PUT", std::move(path), {}, bytes));
}

QCoro::Task<QJsonValue> ApiClient::del(QString path, std::optional<JsonBody> body)
{
    std::optional<QByteArray> bytes;
    if (body)
        bytes = body->toJson();
    co_return decode(co_await send("DELETE", std::move(path), {}, bytes));
}

QCoro::Task<QByteArray> ApiClient::getBytes(QString path)
{
    co_return co_await send("GET", std::move(path), {}, std::nullopt);
}

QCoro::Task<QByteArray> ApiClient::send(QByteArray verb, QString path, Query query, std::optional<QByteArray> body)
{
    QUrl url(m_base.toString() + path);
    if (!query.isEmpty()) {
        QUrlQuery q;
        for (const auto &[key, value] : query)
            q.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
        url.setQuery(q);
    }

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    if (m_tokenSource) {
        if (const auto token = m_tokenSource())
            request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        body ? m_nam.sendCustomRequest(request, verb, *body) : m_nam.sendCustomRequest(request, verb),
        [](QNetworkReply *r) { r->deleteLater(); });

    // Connect time-out until the request is on the wire, then a receive time-out that
    // restarts whenever bytes arrive. Our own flag tells a time-out from any other abort.
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
        timedOut = true;
        r->abort();
    });
    auto startReceive = [&deadline, this] { deadline.start(m_receiveTimeoutMs); };
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &deadline, startReceive);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &deadline, startReceive);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &deadline, startReceive);
    deadline.start(m_connectTimeoutMs);

    co_await qCoro(reply.get()).waitForFinished();
    deadline.stop();

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray bytes = reply->isOpen() ? reply->readAll() : QByteArray();

    std::optional<ApiError> failure;
    if (timedOut) {
        failure.emplace(ApiError::Kind::Timeout, std::nullopt, QJsonValue(QJsonValue::Undefined));
    } else if (!statusAttr.isValid()) {
        failure.emplace(ApiError::Kind::Connection, std::nullopt, QJsonValue(QJsonValue::Undefined),
                        reply->errorString());
    } else {
        const int status = statusAttr.toInt();
        if (status < 200 || status > 299) {
            QJsonValue decoded = decode(bytes);
            if (decoded.isUndefined() && !bytes.isEmpty())
                decoded = QString::fromUtf8(bytes);
            failure.emplace(ApiError::Kind::Http, status, decoded);
            failure->setRawBody(bytes);
        }
    }
    if (failure) {
        if (m_errorHook)
            m_errorHook(*failure);
        throw *failure;
    }
    co_return bytes;
}

namespace reply {

QJsonObject wholeBody(const QJsonValue &body)
{
    if (!body.isObject())
        throw ShapeError(QStringLiteral("The reply is not a JSON object."));
    return body.toObject();
}

QJsonObject recordUnderData(const QJsonValue &body)
{
    const QJsonValue data = wholeBody(body).value(QStringLiteral("data"));
    if (!data.isObject())
        throw ShapeError(QStringLiteral("The reply has no `data` object."));
    return data.toObject();
}

QJsonArray listUnderData(const QJsonValue &body)
{
    const QJsonValue data = wholeBody(body).value(QStringLiteral("data"));
    if (data.isUndefined() || data.isNull())
        return {};
    if (!data.isArray())
        throw ShapeError(QStringLiteral("The reply's `data` is not a list."));
    return data.toArray();
}

} // namespace reply

QString pathId(qint64 id)
{
    return QString::number(id);
}

QString pathId(const QJsonValue &id)
{
    if (id.isDouble()) {
        const double d = id.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            return QString::number(static_cast<qint64>(d));
    } else if (id.isString()) {
        bool ok = false;
        const qint64 n = id.toString().toLongLong(&ok);
        if (ok && QString::number(n) == id.toString())
            return QString::number(n);
    }
    throw RequestError(QStringLiteral("The record has no valid id."));
}
