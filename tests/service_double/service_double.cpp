/*
 * Runs an HTTP server on a loopback port chosen by the system, logs every request it gets and
 * answers from a script. A reply queued with once is served first, in order, then a standing reply
 * set with on, then a 404 fallback. A reply carrying a wire function is handed the raw socket to
 * write whatever it likes. Any other reply goes out through a responder at once, after a delay, or
 * never.
 */
#include "service_double/service_double.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {
QString keyOf(const QByteArray &method, const QString &path)
{
    // For example, "GET /me"; both maps and the request log match on this key.
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    // Methods not listed all share "OTHER", so scripts for them cannot be told apart.
    default: return "OTHER";
    }
}
} // namespace

QJsonValue ServiceDouble::Request::json() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    // A scalar or unparsable body, including an empty one, yields Undefined.
    return QJsonValue(QJsonValue::Undefined);
}

ServiceDouble::Reply ServiceDouble::Reply::json(const QJsonValue &value, int status)
{
    Reply r;
    r.status = status;
    if (value.isObject())
        r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A scalar cannot be a document on its own, so it is wrapped and the brackets are cut off:
        // 42 becomes "[42]", then "42".
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        r.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return r;
}

ServiceDouble::Reply ServiceDouble::Reply::raw(QByteArray body, QByteArray contentType, int status)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

ServiceDouble::ServiceDouble(QObject *parent) : QAbstractHttpServer(parent)
{
    // Port 0 lets the system pick a free port, and root() builds its URL from the port returned.
    m_port = listen(QHostAddress::LocalHost, 0);
    reset();
}

ServiceDouble::~ServiceDouble() = default;

QUrl ServiceDouble::root() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void ServiceDouble::reset()
{
    // Clears the scripts and the log; responders already held in m_held are left alone.
    m_standing.clear();
    m_once.clear();
    m_requests.clear();
    m_fallback = [](const Request &) {
        return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("not scripted")}}, 404);
    };
}

void ServiceDouble::on(const QByteArray &method, const QString &path, Reply reply)
{
    // A second standing reply for the same key replaces the first.
    m_standing.insert(keyOf(method, path), std::move(reply));
}

void ServiceDouble::once(const QByteArray &method, const QString &path, Reply reply)
{
    m_once[keyOf(method, path)].append(std::move(reply));
}

QList<ServiceDouble::Request> ServiceDouble::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<Request> out;
    for (const auto &r : m_requests)
        if (r.method == method && r.path == path)
            out << r;
    return out;
}

bool ServiceDouble::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Request rec;
    rec.method = methodName(request.method());
    QString path = request.url().path();
    const QString prefix = QStringLiteral("/api/v1");
    // Clients may address paths with or without the /api/v1 prefix; both are scripted and logged
    // as the bare path.
    if (path.startsWith(prefix))
        path = path.mid(prefix.size());
    rec.path = path;
    rec.query = request.query();
    for (const auto &[name, value] : request.headers())
        rec.headers.insert(name.toLower(), value);
    rec.body = request.body();
    // Logged before a reply is chosen, so requests answered by the fallback or by wire faults are
    // counted too.
    m_requests.append(rec);

    Reply reply;
    const QString key = keyOf(rec.method, rec.path);
    // An emptied one-shot queue falls through to the standing reply.
    if (auto it = m_once.find(key); it != m_once.end() && !it->isEmpty())
        reply = it->takeFirst();
    else if (m_standing.contains(key))
        reply = m_standing.value(key);
    else
        reply = m_fallback(rec);

    if (reply.wire) {
        emit requestReceived();
        reply.wire(socket);
        return true;
    }
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    emit requestReceived();
    if (reply.neverAnswer) {
        // The shared responder is stored, so it outlives this call while no answer is written.
        m_held.append(responder);
    } else if (reply.delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        // The lambda holds its own copy of the responder; the guard skips the answer if the socket
        // is gone by then, and the timer belongs to this server.
        QTimer::singleShot(reply.delayMs, this, [responder, reply, guard] {
            if (guard)
                answer(*responder, reply);
        });
    } else {
        answer(*responder, reply);
    }
    return true;
}

void ServiceDouble::missingHandler(const QHttpServerRequest &, QTcpSocket *) {}

void ServiceDouble::answer(QHttpServerResponder &responder, const Reply &reply)
{
    // The stored int status is cast straight to the responder's status code.
    responder.write(reply.body, reply.contentType, static_cast<QHttpServerResponder::StatusCode>(reply.status));
}
