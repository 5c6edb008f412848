#pragma once

#include "core/network/api_error.h"
#include "core/network/json_body.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QCoroTask>
#include <functional>
#include <optional>

// The one HTTP client of the service's JSON API. Every path is appended to <root>/api/v1.
class ApiClient : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QUrl root = defaultRoot();
        int connectTimeoutMs = 15000;
        int receiveTimeoutMs = 20000;
        // Overall deadlines, however steadily a slow server trickles bytes.
        int totalTimeoutMs = 60000;       // every JSON reply, also one taken undecoded (getJsonBytes)
        int bytesTotalTimeoutMs = 180000; // a file (getBytes: the invoice PDF)
    };
    using Query = QList<std::pair<QString, QString>>;

    explicit ApiClient(Options options, QObject *parent = nullptr);
    explicit ApiClient(QObject *parent = nullptr) : ApiClient(Options{}, parent) {}
    ~ApiClient() override;

    // The build setting ORVINTA_API_ROOT.
    static QUrl defaultRoot();
    // https, or http to a loopback host only: a token must never travel in the clear.
    static bool isAcceptableRoot(const QUrl &root);

    QUrl baseUrl() const { return m_base; }

    // Request hook: the token is read at the moment each request is sent.
    void setTokenSource(std::function<std::optional<QString>()> source) { m_tokenSource = std::move(source); }
    // Error hook: sees every failed request before the caller does.
    void setErrorHook(std::function<void(const ApiError &)> hook) { m_errorHook = std::move(hook); }

    // Each returns the decoded body: an object, an array, or undefined for an empty or non-JSON body.
    QCoro::Task<QJsonValue> get(QString path, Query query = {});
    QCoro::Task<QJsonValue> post(QString path, std::optional<JsonBody> body = std::nullopt);
    QCoro::Task<QJsonValue> put(QString path, std::optional<JsonBody> body = std::nullopt);
    QCoro::Task<QJsonValue> del(QString path, std::optional<JsonBody> body = std::nullopt);
    // A file taken as bytes (the invoice PDF). Its overall deadline is the longer one: a file is
    // the one reply that grows with what it holds (pages, images) rather than with a list, and a
    // person asked for it and watches it come. Without a length it is refused: bytes have no
    // syntax that tells a whole file from one the connection's close cut short.
    QCoro::Task<QByteArray> getBytes(QString path);
    // A JSON reply handed over undecoded, for a caller that decodes it later or elsewhere (the
    // address book). It is a JSON reply like any other: JSON's deadlines and checks.
    QCoro::Task<QByteArray> getJsonBytes(QString path);

    static QJsonValue decode(const QByteArray &bytes);

    // For the scope that owns the client, as it goes: every request under way is aborted and
    // its caller resumed at once with the failure (the event loop may not turn again), and any
    // request made from then on fails before it is sent.
    void shutDown();

private:
    enum class Body { Json, JsonUndecoded, File };
    struct Received
    {
        QByteArray bytes;
        QJsonValue decoded; // for Body::Json
    };
    QCoro::Task<Received> send(QByteArray verb, QString path, Query query, std::optional<QByteArray> body, Body kind);

    QNetworkAccessManager m_nam;
    QUrl m_base;
    int m_connectTimeoutMs;
    int m_receiveTimeoutMs;
    int m_totalTimeoutMs;
    int m_bytesTotalTimeoutMs;
    std::function<std::optional<QString>()> m_tokenSource;
    std::function<void(const ApiError &)> m_errorHook;
    QSet<QNetworkReply *> m_running;
    bool m_shutDown = false;
};

// Shape helpers for the reply conventions; each throws ShapeError when the shape is missing.
namespace reply {
QJsonObject wholeBody(const QJsonValue &body);
QJsonObject recordUnderData(const QJsonValue &body);
QJsonArray listUnderData(const QJsonValue &body); // absent `data` gives an empty list
} // namespace reply

// A path segment formatted from an integer id; anything else is refused before sending.
QString pathId(const QJsonValue &id);
QString pathId(qint64 id);
