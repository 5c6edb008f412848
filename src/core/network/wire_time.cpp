/*
 * Converts between user-picked local times and the server's UTC text. toWireTime first repairs an
 * invalid local time with pickedLocalTime, and fromWireTime accepts text with or without
 * milliseconds.
 */
#include "core/network/wire_time.h"

#include <QTimeZone>

QDateTime pickedLocalTime(QDate day, QTime wall)
{
    const QDateTime t(day, wall, Qt::LocalTime);
    if (t.isValid() || !day.isValid() || !wall.isValid())
        return t;
    // Qt leaves a time inside the gap invalid: read it with the offset in force before the jump.
    const int before = QDateTime(day.addDays(-1), wall, Qt::LocalTime).offsetFromUtc();
    return QDateTime(day, wall, Qt::UTC).addSecs(-before).toLocalTime();
}

QString toWireTime(const QDateTime &local)
{
    const QDateTime at =
        !local.isValid() && local.timeSpec() == Qt::LocalTime ? pickedLocalTime(local.date(), local.time()) : local;
    return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QDateTime fromWireTime(const QString &text)
{
    QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    return t.isValid() ? t.toLocalTime() : QDateTime();
}
