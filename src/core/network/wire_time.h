#pragma once

#include <QDateTime>
#include <QString>

// Times on the wire: UTC ISO-8601 with milliseconds and a trailing Z (2026-03-05T09:07:00.000Z).
// A local time that falls in the hour the clocks skip is taken as the same distance past the jump
// (2:30 on the spring-forward night is 3:30).
QString toWireTime(const QDateTime &local);
// The moment a user picked as a local day and wall time; a wall time that does not exist rolls
// forward as above, so the result is valid whenever the day and time are.
QDateTime pickedLocalTime(QDate day, QTime wall);
// A time the server sent (ISO-8601, with or without offset); invalid when unreadable.
QDateTime fromWireTime(const QString &text);
