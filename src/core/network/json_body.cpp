/*
 * Keeps each value next to its key already encoded as JSON text, in insertion order, and joins
 * them into an object only in toJson. Nested bodies and lists of bodies are encoded through their
 * own toJson, so key order holds at every level.
 */
#include "core/network/json_body.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

JsonBody::JsonBody(std::initializer_list<std::pair<QString, QJsonValue>> items)
{
    for (const auto &[key, value] : items)
        add(key, value);
}

JsonBody &JsonBody::add(const QString &key, const QJsonValue &value)
{
    // A key that is already present is appended a second time, and toJson then writes it twice.
    m_items.append({key, encode(value)});
    return *this;
}

JsonBody &JsonBody::add(const QString &key, const JsonBody &object)
{
    m_items.append({key, object.toJson()});
    return *this;
}

JsonBody &JsonBody::add(const QString &key, const QList<JsonBody> &objects)
{
    // Two bodies a and b give [a,b]; an empty list gives [].
    QByteArray out = "[";
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (i)
            out += ',';
        out += objects[i].toJson();
    }
    out += ']';
    m_items.append({key, out});
    return *this;
}

bool JsonBody::contains(const QString &key) const
{
    for (const auto &item : m_items)
        if (item.first == key)
            return true;
    return false;
}

QStringList JsonBody::keys() const
{
    QStringList out;
    for (const auto &item : m_items)
        out << item.first;
    return out;
}

QByteArray JsonBody::toJson() const
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i)
            out += ',';
        // The key is encoded as a string value, so Qt escapes its quotes and backslashes.
        out += encode(m_items[i].first);
        out += ':';
        out += m_items[i].second;
    }
    out += '}';
    return out;
}

QByteArray JsonBody::encode(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    case QJsonValue::Array:
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    case QJsonValue::Undefined:
        return "null";
    default: {
        // Let Qt escape scalars: wrap in an array and strip the brackets.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    }
    }
}
