#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <utility>

// A JSON object that keeps its keys in the order they were added.
// QJsonObject sorts its keys; the service's request bodies are written in a fixed order.
class JsonBody
{
public:
    JsonBody() = default;
    JsonBody(std::initializer_list<std::pair<QString, QJsonValue>> items);

    JsonBody &add(const QString &key, const QJsonValue &value);
    JsonBody &add(const QString &key, const JsonBody &object);
    JsonBody &add(const QString &key, const QList<JsonBody> &objects);

    bool isEmpty() const { return m_items.isEmpty(); }
    bool contains(const QString &key) const;
    QStringList keys() const;

    QByteArray toJson() const;

    static QByteArray encode(const QJsonValue &value);

private:
    QList<std::pair<QString, QByteArray>> m_items; // key, encoded value
};
