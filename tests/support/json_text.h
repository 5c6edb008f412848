#pragma once

#include "service_double/service_double.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

// JSON written with single quotes, to keep the tables readable.
inline QByteArray j(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// One JSON value written that way: "12", "'12'", "null", "{'id':1}".
inline QJsonValue jsonValue(const QString &text)
{
    return QJsonDocument::fromJson("[" + text.toUtf8().replace('\'', '"') + "]").array().first();
}

// A reply of raw JSON text with this status, also for bodies that are not valid JSON.
inline ServiceDouble::Reply answer(int status, const QByteArray &body)
{
    return ServiceDouble::Reply::raw(body, "application/json", status);
}
