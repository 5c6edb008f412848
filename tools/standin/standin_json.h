#pragma once

#include "standin_service.h"

#include <QJsonDocument>

namespace standin::json {

inline Reply object(const QJsonObject &body, int status = 200)
{
    return Reply{status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json"};
}

inline Reply message(int status, const QString &text)
{
    return object(QJsonObject{{QStringLiteral("message"), text}}, status);
}

// A validation failure: `message` plus `errors` as field -> list of texts.
inline Reply fieldError(const QString &field, const QString &text, int status = 422)
{
    return object(QJsonObject{{QStringLiteral("message"), text},
                              {QStringLiteral("errors"), QJsonObject{{field, QJsonArray{text}}}}},
                  status);
}

// The two-factor, top-up and promo screens read `error`.
inline Reply error(int status, const QString &text)
{
    return object(QJsonObject{{QStringLiteral("error"), text}, {QStringLiteral("message"), text}}, status);
}

inline Reply upgradeRequired(const QString &text)
{
    return object(QJsonObject{{QStringLiteral("message"), text},
                              {QStringLiteral("code"), QStringLiteral("plan_upgrade_required")}},
                  403);
}

inline Reply list(const QJsonArray &items, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("data"), items);
    return object(extra);
}

inline Reply record(const QJsonObject &item, int status = 200)
{
    return object(QJsonObject{{QStringLiteral("data"), item}}, status);
}

inline QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

inline QString trimmed(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString().trimmed();
}

inline int digitCount(const QString &s)
{
    int n = 0;
    for (QChar c : s)
        n += c.isDigit() ? 1 : 0;
    return n;
}

// Index of the record with this id in a list, or -1.
inline qsizetype indexOf(const QJsonArray &list, qint64 id)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toObject().value(QStringLiteral("id")).toInteger() == id)
            return i;
    return -1;
}

// Deletes the record with this id from a list; 404 with `notFound` when it is not there.
inline Reply removeRecord(QJsonArray &list, qint64 id, const QString &notFound, const QString &done)
{
    const qsizetype i = indexOf(list, id);
    if (i < 0)
        return message(404, notFound);
    list.removeAt(i);
    return message(200, done);
}

} // namespace standin::json
