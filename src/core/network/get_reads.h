#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class ApiClient;

// GET requests whose replies are read in one of the common shapes.
namespace reads {
// The list under `data`; empty when absent.
QCoro::Task<QJsonArray> list(ApiClient *api, QString path);
// The list under `data`, which the reply must hold; else a ShapeError saying `what`.
QCoro::Task<QJsonArray> requiredList(ApiClient *api, QString path, QString what);
// The whole body, an object.
QCoro::Task<QJsonObject> wholeBody(ApiClient *api, QString path);
// The object under `data`, which the reply must hold.
QCoro::Task<QJsonObject> record(ApiClient *api, QString path);
} // namespace reads
