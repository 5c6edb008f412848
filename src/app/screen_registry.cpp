#include "screen_registry.h"

#include <QFile>

bool ScreenRegistry::isBuilt(const QString &screen)
{
    return !screen.isEmpty() && QFile::exists(QStringLiteral(":/Orvinta/ui/%1.qml").arg(screen));
}

QString ScreenRegistry::urlFor(const QString &screen)
{
    return isBuilt(screen) ? QStringLiteral("qrc:/Orvinta/ui/%1.qml").arg(screen) : placeholderUrl();
}
