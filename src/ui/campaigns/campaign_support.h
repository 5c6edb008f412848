#pragma once

#include <QJsonValue>
#include <QPointer>
#include <QString>

class ProviderScope;
class Router;

namespace campaigns {

// Where a screen stands in the router's stack: it counts as shown while that place still holds
// its path, also when another page has been pushed over it (the composer under its branding).
class PageGuard
{
public:
    explicit PageGuard(ProviderScope *scope);
    bool shown() const;
    // Shown and the top page.
    bool onTop() const;

private:
    QPointer<Router> m_router;
    int m_index = -1;
    QString m_path;
};

// A value of a reply as text, "" when absent or null.
QString text(const QJsonValue &value);

// The keys of a failed request's body as the composers read them; each is "" when the body is
// not an object or lacks the key (absent or null).
QString bodyKey(const QJsonValue &body, const QString &key);
// The first entry of the body's `errors` as text, when `errors` is a non-empty list.
QString firstListError(const QJsonValue &body);

} // namespace campaigns
