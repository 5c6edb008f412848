#include "core/network/api_client.h"
#include "core/network/json_slices.h"
#include "core/network/request_group.h"
#include "core/network/reply_stop.h"
#include "core/off_thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A request body that can be read once only. The network layer re-sends a request whose kept
// connection dropped after it went out; for a body it cannot rewind, it fails the reply
// instead (ContentReSendError), so no request reaches the server twice.
class OneShotBody final : public QIODevice
{
public:
    OneShotBody(QByteArray data, QObject *parent) : QIODevice(parent), m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    // Once the server has answered, the layer may rewind (it does so on every 307 and 308,
    // redirect policy or not); it sends nothing again then, as no redirect is followed.
    void markAnswered() { m_answered = true; }
    bool isSequential() const override { return true; }
    bool reset() override
    {
        if (!m_answered)
            return false;
        m_pos = 0;
        return true;
    }
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override { return (m_data.size() - m_pos) + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_pos >= m_data.size() && QIODevice::bytesAvailable() == 0; }
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = qMin(max, qint64(m_data.size()) - m_pos);
        if (n <= 0)
            return m_pos >= m_data.size() ? -1 : 0;
        memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
    bool m_answered = false;
};

// Errors that mean the reply did not arrive whole: the transport, a proxy, a body that could
// not be sent again, or a reply that broke off. A status line that came first changes nothing.
bool isTransportError(QNetworkReply::NetworkError e)
{
    return (e > QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied)
           || e == QNetworkReply::ContentReSendError || e == QNetworkReply::ProtocolFailure;
}

// The receive time-out: restarted once the request is on the wire and whenever the reply moves.
void restartOnProgress(QNetworkReply *reply, QTimer &timer, int ms)
{
    const auto restart = [&timer, ms] { timer.start(ms); };
    QObject::connect(reply, &QNetworkReply::requestSent, &timer, restart);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &timer, restart);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &timer, restart);
}

// A reply's body as it is copied out of the reply, a piece at a time, into one array. Pieces
// kept apart and joined at the end would hold the body twice at once; a large array is mapped
// apart (see off_thread.cpp), so growing it moves its pages (mremap) instead of copying them.
struct BodyReader : std::enable_shared_from_this<BodyReader>
{
    static constexpr qint64 kPiece = 512 << 10;
    QByteArray body;
    bool pumping = false;

    void takePiece(QNetworkReply *r)
    {
        const qint64 n = std::min(kPiece, r->bytesAvailable());
        if (n <= 0)
            return;
        const qsizetype at = body.size();
        if (body.capacity() - at < n)
            body.reserve(std::max(at + qsizetype(n), at + at / 2));
        body.resize(at + qsizetype(n));
        const qint64 got = r->read(body.data() + at, n);
        body.resize(at + qsizetype(std::max<qint64>(got, 0)));
    }
    // Pieces for a few milliseconds of this turn of the event loop: a turn between every two
    // would wait for a frame each. Kept short: a fresh page costs a fault the first time it is
    // written, so a large body's copy is slow, and longer turns let frames slip past 50 ms.
    static constexpr qint64 kTurnMs = 3;
    void takeForAWhile(QNetworkReply *r)
    {
        QElapsedTimer spent;
        spent.start();
        do
            takePiece(r);
        while (r->bytesAvailable() > 0 && spent.elapsed() < kTurnMs);
    }
    // One piece now and the next on a later turn of the event loop, until none is left.
    void pump(QNetworkReply *r)
    {
        if (pumping || !r->isOpen())
            return;
        takeForAWhile(r);
        if (r->bytesAvailable() > 0) {
            pumping = true;
            QTimer::singleShot(0, r, [self = shared_from_this(), r] {
                self->pumping = false;
                self->pump(r);
            });
        }
    }
};

// Pumps the reply's body into one array as it arrives. A plain function: clang-tidy misreads a
// capturing lambda written inside a coroutine.
std::shared_ptr<BodyReader> collectBody(QNetworkReply *r)
{
    auto reader = std::make_shared<BodyReader>();
    QObject::connect(r, &QIODevice::readyRead, r, [reader, r] { reader->pump(r); });
    return reader;
}

struct ScannedBody
{
    QByteArray bytes;
    bool endsWhole = true; // scanned only when asked
};

ScannedBody scanned(const QByteArray &bytes, bool scan)
{
    return ScannedBody{bytes, !scan || jsonslices::endsWhole(bytes)};
}

// The scan on a worker, which owns the body meanwhile.
struct ScanJob
{
    QByteArray bytes;
    ScannedBody operator()() const { return scanned(bytes, true); }
};

// A long body is scanned for the end of its JSON on a worker, when asked. Started from a plain
// function, as off_thread.h asks of coroutines.
QCoro::Task<ScannedBody> scanBody(QByteArray bytes, bool scan)
{
    if (!scan || bytes.size() < (2 << 20)) {
        ScannedBody out = scanned(bytes, scan);
        return [](ScannedBody b) -> QCoro::Task<ScannedBody> { co_return b; }(std::move(out));
    }
    return offThread(ScanJob{std::move(bytes)});
}

} // namespace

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
      m_receiveTimeoutMs(options.receiveTimeoutMs),
      m_totalTimeoutMs(options.totalTimeoutMs),
      m_bytesTotalTimeoutMs(options.bytesTotalTimeoutMs)
{
    if (!isAcceptableRoot(options.root))
        throw std::invalid_argument("API root must be https (or http on a loopback host): "
                                    + options.root.toString().toStdString());
    QString base = options.root.toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    m_base = QUrl(base + QStringLiteral("/api/v1"));
    m_nam.setAutoDeleteReplies(false);
    // No redirect is followed: the token and the body would go with it to wherever it points.
    // A 3xx is a request failure like any other status outside 2xx.
    m_nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ApiClient::~ApiClient()
{
    shutDown();
}

void ApiClient::shutDown()
{
    m_shutDown = true;
    const QList<QNetworkReply *> running = m_running.values();
    for (QNetworkReply *r : running) {
        const QPointer<QNetworkReply> reply(r);
        // What the network thread already posted for it comes first: it may be its end.
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        // Not one that has failed already: a second error on one reply is a fault of its own.
        stopReply(reply.data());
        // The waiting coroutine is resumed by a queued call on the reply: delivered now.
        if (reply)
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    }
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
    co_return (co_await send("GET", std::move(path), std::move(query), std::nullopt, Body::Json)).decoded;
}

QCoro::Task<QJsonValue> ApiClient::post(QString path, std::optional<JsonBody> body)
{
    std::optional<QByteArray> bytes;
    if (body)
        bytes = body->toJson();
    co_return (co_await send("POST", std::move(path), {}, bytes, Body::Json)).decoded;
}

QCoro::Task<QJsonValue> ApiClient::put(QString path, std::optional<JsonBody> body)
{
    std::optional<QByteArray> bytes;
    if (body)
        bytes = body->toJson();
    co_return (co_await send("PUT", std::move(path), {}, bytes, Body::Json)).decoded;
}

QCoro::Task<QJsonValue> ApiClient::del(QString path, std::optional<JsonBody> body)
{
    std::optional<QByteArray> bytes;
    if (body)
        bytes = body->toJson();
    co_return (co_await send("DELETE", std::move(path), {}, bytes, Body::Json)).decoded;
}

QCoro::Task<QByteArray> ApiClient::getBytes(QString path)
{
    co_return (co_await send("GET", std::move(path), {}, std::nullopt, Body::File)).bytes;
}

QCoro::Task<QByteArray> ApiClient::getJsonBytes(QString path)
{
    co_return (co_await send("GET", std::move(path), {}, std::nullopt, Body::JsonUndecoded)).bytes;
}

QCoro::Task<ApiClient::Received> ApiClient::send(QByteArray verb, QString path, Query query,
                                                 std::optional<QByteArray> body, Body kind)
{
    if (m_shutDown)
        throw ApiError(ApiError::Kind::Connection, std::nullopt, QJsonValue(QJsonValue::Undefined),
                       QStringLiteral("The client has shut down."));
    QUrl url(m_base.toString() + path);
    if (!query.isEmpty()) {
        QUrlQuery q;
        for (const auto &[key, value] : query)
            q.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
        url.setQuery(q);
    }

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    // Uncompressed, so the bytes that arrive can be held against Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    if (m_tokenSource) {
        if (const auto token = m_tokenSource())
            request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    // Anything but a GET goes out with a body that cannot be rewound (an empty one when there is
    // none), so the network layer cannot send it a second time on a dropped connection.
    const bool once = verb != "GET";
    OneShotBody *oneShot = nullptr;
    if (once) {
        oneShot = new OneShotBody(body.value_or(QByteArray()), nullptr);
        request.setHeader(QNetworkRequest::ContentLengthHeader, oneShot->size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    }
    QNetworkReply *sent = once   ? m_nam.sendCustomRequest(request, verb, oneShot)
                          : body ? m_nam.sendCustomRequest(request, verb, *body)
                                 : m_nam.sendCustomRequest(request, verb);
    RequestGroup::join(sent);
    if (oneShot) {
        oneShot->setParent(sent);
        QObject::connect(sent, &QNetworkReply::metaDataChanged, oneShot, [oneShot, sent] {
            if (sent->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                oneShot->markAnswered();
        });
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(sent, [](QNetworkReply *r) { r->deleteLater(); });
    m_running.insert(sent);

    // One rule for every request, with a body or none: a connect time-out until the request is
    // on the wire, then a receive time-out that restarts whenever bytes arrive, and an overall
    // deadline that never restarts. Our own flag tells a time-out from any other abort.
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer overall;
    overall.setSingleShot(true);
    stopOnTimeout(deadline, reply.get(), [&timedOut] { timedOut = true; });
    stopOnTimeout(overall, reply.get(), [&timedOut] { timedOut = true; });
    restartOnProgress(reply.get(), deadline, m_receiveTimeoutMs);
    // A request without a body goes out with an empty upload device, and for that one the
    // network layer reports nothing (no requestSent, no upload progress) until the answer: its
    // head leaves the moment the connection stands, so connecting and waiting for the answer
    // cannot be told apart, and it gets the longer of the two deadlines from the start.
    const bool unseenSend = once && oneShot->size() == 0;
    deadline.start(unseenSend ? qMax(m_connectTimeoutMs, m_receiveTimeoutMs) : m_connectTimeoutMs);
    overall.start(kind == Body::File ? m_bytesTotalTimeoutMs : m_totalTimeoutMs);

    // The body is copied out a piece at a time with a turn of the event loop between pieces,
    // while it arrives and after: read in one go, a 20 MB body is copied at once on this thread,
    // which then draws no frame for a fifth of a second.
    const std::shared_ptr<BodyReader> reader = collectBody(reply.get());

    co_await qCoro(reply.get()).waitForFinished();
    m_running.remove(reply.get());
    deadline.stop();
    overall.stop();
    while (reply->isOpen() && reply->bytesAvailable() > 0) {
        reader->takeForAWhile(reply.get());
        if (reply->bytesAvailable() > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }

    auto scanning = scanBody(std::exchange(reader->body, {}), kind == Body::JsonUndecoded);
    const ScannedBody scanned = co_await std::move(scanning);
    const QByteArray &bytes = scanned.bytes;
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);

    // The network layer ends a reply whose connection closed mid-body as if it were whole when
    // the body had no length (only the close ends it, and a reset counts as a close), and at
    // times a chunked one too. So a 2xx counts as whole only when its Content-Length is reached,
    // or, without one, when its JSON parses (for JSON read later, when its value closes: the
    // reader judges the rest); a file without a length is never known to be whole.
    bool cutOff = false;
    QJsonValue decoded(QJsonValue::Undefined);
    const bool success = statusAttr.isValid() && statusAttr.toInt() >= 200 && statusAttr.toInt() <= 299;
    if (statusAttr.isValid()) {
        bool known = false;
        const qint64 declared = reply->rawHeader("Content-Length").trimmed().toLongLong(&known);
        if (known && declared != bytes.size()) {
            cutOff = true;
        } else if (success && !known && !bytes.isEmpty()) {
            if (kind == Body::File) {
                cutOff = true;
            } else if (kind == Body::JsonUndecoded) {
                // Whether the value closes is a scan, not a parse (of 20 MB, on this thread).
                cutOff = !scanned.endsWhole;
            } else {
                decoded = decode(bytes);
                cutOff = decoded.isUndefined() && !bytes.trimmed().isEmpty();
            }
        } else if (success && kind == Body::Json) {
            decoded = decode(bytes);
        }
    }

    std::optional<ApiError> failure;
    if (timedOut) {
        failure.emplace(ApiError::Kind::Timeout, std::nullopt, QJsonValue(QJsonValue::Undefined));
    } else if (!statusAttr.isValid() || isTransportError(reply->error()) || cutOff) {
        failure.emplace(ApiError::Kind::Connection, std::nullopt, QJsonValue(QJsonValue::Undefined),
                        reply->errorString());
    } else {
        const int status = statusAttr.toInt();
        if (!success) {
            QJsonValue errorBody = decode(bytes);
            if (errorBody.isUndefined() && !bytes.isEmpty())
                errorBody = QString::fromUtf8(bytes);
            failure.emplace(ApiError::Kind::Http, status, errorBody);
            failure->setRawBody(bytes);
        }
    }
    if (failure) {
        if (m_errorHook)
            m_errorHook(*failure);
        throw *failure;
    }
    co_return Received{kind == Body::Json ? QByteArray() : bytes, decoded};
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
