#pragma once

#include <QDateTime>
#include <QString>

// Times on the wire: UTC ISO-8601 with milliseconds and a trailing Z (2026-03-05T09:07:00.000Z).
QString toWireTime(const QDateTime &local);
// A time the server sent (ISO-8601, with or without offset); invalid when unreadable.
QDateTime fromWireTime(const QString &text);
