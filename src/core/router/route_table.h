#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

class SessionState;

struct RouteEntry
{
    QString path;
    QString screen;
};

// The 27 paths in order; the first seven are public.
const QList<RouteEntry> &routeTable();
bool isPublicPath(const QString &path);

struct RedirectFlags
{
    bool onboardingSeen = false;
    bool wantsAddons = false;
};

// The redirect rule: where to go instead of `location`, or nothing to stay.
// `consumeWantsAddons` is called when step 3 sends the user to the add-ons screen.
std::optional<QString> redirectFor(const SessionState &session, const QUrl &location, RedirectFlags flags,
                                   const std::function<void()> &consumeWantsAddons = {});

// What a location builds: the screen and its parameters, or an error for an unknown path.
struct RouteMatch
{
    QString location;
    QString path;
    QString screen; // empty when nothing matched
    QVariantMap params;
    QString error;
};
RouteMatch matchRoute(const QUrl &location);
