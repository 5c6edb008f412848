/*
 * Resolves a route's screen name to the first area folder whose QML file exists in the resources.
 * Each answer is cached, and the registry turns it into a qrc URL, or the placeholder's URL when
 * nothing was found.
 */
#include "app/screen_registry.h"

#include <QFile>
#include <QHash>

namespace {
// Each screen's view lives in its area's folder of the module.
constexpr const char *kAreas[] = {"auth", "home", "contacts", "campaigns", "account"};

QString resourceFor(const QString &screen)
{
    // Misses are cached as an empty path too, so each name probes the resources at most once; an
    // empty name is never probed.
    static QHash<QString, QString> found;
    if (auto it = found.constFind(screen); it != found.constEnd())
        return *it;
    QString path;
    if (!screen.isEmpty()) {
        for (const char *area : kAreas) {
            const QString candidate = QStringLiteral(":/Orvinta/ui/%1/%2.qml").arg(QLatin1String(area), screen);
            if (QFile::exists(candidate)) {
                path = candidate;
                break;
            }
        }
    }
    found.insert(screen, path);
    return path;
}
} // namespace

bool ScreenRegistry::isBuilt(const QString &screen)
{
    return !resourceFor(screen).isEmpty();
}

QString ScreenRegistry::urlFor(const QString &screen)
{
    const QString path = resourceFor(screen);
    // The resource path already starts with ":", so ":/Orvinta/ui/home/X.qml" becomes
    // "qrc:/Orvinta/ui/home/X.qml".
    return path.isEmpty() ? placeholderUrl() : QStringLiteral("qrc") + path;
}
