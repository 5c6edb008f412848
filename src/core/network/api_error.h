#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

// A request failure of the HTTP client: an error status, a time-out or a connection problem.
// Screens read the ErrorBody keys they know from it, or show their fallback text.
class ApiError : public std::exception
{
public:
    enum class Kind { Http, Timeout, Connection };

    ApiError(Kind kind, std::optional<int> status, QJsonValue body, QString detail = {});

    Kind kind() const { return m_kind; }
    std::optional<int> status() const { return m_status; }
    // The decoded reply body: an object, another JSON value, the raw text of a non-JSON
    // body, or undefined when there was no reply.
    const QJsonValue &body() const { return m_body; }
    bool hasReply() const { return m_status.has_value(); }
    // The reply body's bytes as they arrived: a decoded object sorts its keys, and a few screens
    // read keys in the order sent.
    const QByteArray &rawBody() const { return m_rawBody; }
    void setRawBody(QByteArray bytes) { m_rawBody = std::move(bytes); }

    // ErrorBody keys; absent when the body is not an object or the key is not a text.
    std::optional<QString> message() const { return textKey(QStringLiteral("message")); }
    std::optional<QString> error() const { return textKey(QStringLiteral("error")); }
    std::optional<QString> code() const { return textKey(QStringLiteral("code")); }
    // `errors`: an object of field -> list of texts, or a list of texts; undefined when absent.
    QJsonValue errors() const;
    // Element 0 of errors.<field> when errors is an object and that element is a text.
    std::optional<QString> fieldError(const QString &field) const;

    const char *what() const noexcept override { return m_what.constData(); }

private:
    std::optional<QString> textKey(const QString &key) const;

    Kind m_kind;
    std::optional<int> m_status;
    QJsonValue m_body;
    QByteArray m_rawBody;
    QByteArray m_what;
};

// A reply that arrived but does not have the shape the operation reads
// (a missing `data` object, a body that is not an object, ...).
class ShapeError : public std::runtime_error
{
public:
    explicit ShapeError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// A request refused before anything was sent (an id that is not an integer, ...).
class RequestError : public std::runtime_error
{
public:
    explicit RequestError(const QString &what) : std::runtime_error(what.toStdString()) {}
};
