#include "ui/auth/auth_support.h"

#include "core/network/reply_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <string_view>

namespace auth {

std::optional<QString> textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (const auto n = replynum::exact(d))
            return QString::number(*n);
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

std::optional<QString> message(const ApiError &error)
{
    if (!error.body().isObject())
        return std::nullopt;
    return textOf(error.body().toObject().value(QStringLiteral("message")));
}

std::optional<QString> fieldError(const ApiError &error, const QString &field)
{
    const QJsonValue all = error.errors();
    if (!all.isObject())
        return std::nullopt;
    const QJsonValue list = all.toObject().value(field);
    if (!list.isArray() || list.toArray().isEmpty())
        return std::nullopt;
    return textOf(list.toArray().first());
}

namespace {

// A forward-only reader over a JSON text that only needs object keys and to skip values. It
// assumes nothing about validity: any surprise ends the scan.
struct JsonScanner
{
    const QByteArray &text;
    qsizetype at = 0;

    void space()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }
    bool peek(char c)
    {
        space();
        return at < text.size() && text[at] == c;
    }
    // A string token decoded to text, escapes included.
    std::optional<QString> string()
    {
        if (!peek('"'))
            return std::nullopt;
        const qsizetype start = at++;
        while (at < text.size() && text[at] != '"')
            at += text[at] == '\\' ? 2 : 1;
        if (at >= text.size())
            return std::nullopt;
        ++at;
        const QJsonDocument doc = QJsonDocument::fromJson("[" + text.mid(start, at - start) + "]");
        if (!doc.isArray() || !doc.array().first().isString())
            return std::nullopt;
        return doc.array().first().toString();
    }
    bool skipValue(int depth = 0)
    {
        if (depth > 64)
            return false;
        space();
        if (at >= text.size())
            return false;
        const char c = text[at];
        if (c == '"')
            return string().has_value();
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++at;
            if (peek(close)) {
                ++at;
                return true;
            }
            for (;;) {
                if (c == '{' && (!string() || !peek(':') || !(++at, true)))
                    return false;
                if (!skipValue(depth + 1))
                    return false;
                if (peek(',')) {
                    ++at;
                    continue;
                }
                if (peek(close)) {
                    ++at;
                    return true;
                }
                return false;
            }
        }
        // A number, true, false or null.
        while (at < text.size() && std::string_view(",]} \t\r\n").find(text[at]) == std::string_view::npos)
            ++at;
        return true;
    }
    // Calls `onKey` at each key of the object starting here, positioned at its value; `onKey`
    // either reads the value or leaves it to be skipped (returns false).
    template <typename F>
    bool object(F &&onKey)
    {
        if (!peek('{'))
            return false;
        ++at;
        if (peek('}'))
            return true;
        for (;;) {
            const auto key = string();
            if (!key || !peek(':'))
                return false;
            ++at;
            if (!onKey(*key) && !skipValue())
                return false;
            if (peek(',')) {
                ++at;
                continue;
            }
            return peek('}');
        }
    }
};

} // namespace

QStringList keysInOrder(const QByteArray &json, const QString &key)
{
    JsonScanner top{json};
    QStringList keys;
    top.object([&](const QString &name) {
        if (name != key || !top.peek('{'))
            return false;
        // A repeated key is decoded as its last value: follow that one.
        QStringList found;
        const bool whole = top.object([&](const QString &field) {
            if (!found.contains(field))
                found << field;
            return false;
        });
        if (!whole)
            return false;
        ++top.at; // the closing brace
        keys = found;
        return true;
    });
    return keys;
}

std::optional<QString> firstFieldError(const ApiError &error)
{
    const QJsonValue all = error.errors();
    if (!all.isObject())
        return std::nullopt;
    const QJsonObject fields = all.toObject();
    // The reply's own order; any key the scan missed follows in decoded order.
    QStringList order = keysInOrder(error.rawBody(), QStringLiteral("errors"));
    for (const QString &k : fields.keys())
        if (!order.contains(k))
            order << k;
    for (const QString &k : order) {
        const QJsonValue value = fields.value(k);
        // A field whose value is not a list adds nothing.
        if (!value.isArray())
            continue;
        const QJsonArray items = value.toArray();
        if (!items.isEmpty())
            return textOf(items.first());
    }
    return std::nullopt;
}

QString verifyError(const ApiError *error)
{
    if (!error)
        return QStringLiteral("Could not verify. Please try again.");
    return firstOf({message(*error), fieldError(*error, QStringLiteral("code"))},
                   QStringLiteral("That code is invalid or has expired."));
}

QString digitsOnly(const QString &text, int maxLength)
{
    QString out;
    for (const QChar c : text) {
        if (out.size() >= maxLength)
            break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

QString uriComponent(const QString &text)
{
    // The unreserved set of a URI component plus the marks JavaScript leaves alone.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!'()*-._~"));
}

} // namespace auth
