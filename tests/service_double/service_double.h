#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>

class QHttpServerResponder;
class QTcpSocket;

// The in-process stand-in of the service for tests: 127.0.0.1 on an ephemeral port, answering
// on the test's own thread. Script replies per method and path (under /api/v1), read back every request.
class ServiceDouble : public QAbstractHttpServer
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;            // "GET", "POST", ...
        QString path;                 // without /api/v1, e.g. "/me"
        QUrlQuery query;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;              // raw, as sent

        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
        QJsonValue json() const;      // the body decoded
    };

    struct Reply
    {
        int status = 200;
        QByteArray body = "{}";
        QByteArray contentType = "application/json";
        int delayMs = 0;
        bool neverAnswer = false;
        // A misbehaving server: given the socket once the request was read whole, it writes
        // whatever it likes (a cut-off body, a trickle, nothing) and may close the connection.
        std::function<void(QTcpSocket *)> wire;

        static Reply json(const QJsonValue &value, int status = 200);
        static Reply raw(QByteArray body, QByteArray contentType, int status = 200);
        static Reply hang() { Reply r; r.neverAnswer = true; return r; }
        static Reply onWire(std::function<void(QTcpSocket *)> fn) { Reply r; r.wire = std::move(fn); return r; }
        Reply &after(int ms) { delayMs = ms; return *this; }
    };

    explicit ServiceDouble(QObject *parent = nullptr);
    ~ServiceDouble() override;

    quint16 port() const { return m_port; }
    // The root to give the client (it appends /api/v1).
    QUrl root() const;

    // The reply for every request to METHOD path (path without /api/v1, no query).
    void on(const QByteArray &method, const QString &path, Reply reply);
    void onJson(const QByteArray &method, const QString &path, const QJsonValue &value, int status = 200)
    {
        on(method, path, Reply::json(value, status));
    }
    // One-off replies, used in order before the standing one.
    void once(const QByteArray &method, const QString &path, Reply reply);
    // For anything not scripted; the default answers 404 {"message":"not scripted"}.
    void setFallback(std::function<Reply(const Request &)> fallback) { m_fallback = std::move(fallback); }

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray &method, const QString &path) const;
    const Request &last() const { return m_requests.last(); }
    int count() const { return int(m_requests.size()); }
    void clearRequests() { m_requests.clear(); }
    void reset();

signals:
    void requestReceived();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    static void answer(QHttpServerResponder &responder, const Reply &reply);

    quint16 m_port = 0;
    QHash<QString, Reply> m_standing;
    QHash<QString, QList<Reply>> m_once;
    std::function<Reply(const Request &)> m_fallback;
    QList<Request> m_requests;
    QList<std::shared_ptr<QHttpServerResponder>> m_held; // replies that never answer
};
