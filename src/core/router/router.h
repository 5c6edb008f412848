#pragma once

#include "core/router/route_table.h"

#include <QObject>
#include <QVariantMap>

class SessionNotifier;

// The URL-path router: a stack of pages, each built from a location that has passed the
// redirect rule. The rule runs before every navigation and again on every session change.
class Router : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(QString path READ path NOTIFY locationChanged)
    Q_PROPERTY(int depth READ depth NOTIFY locationChanged)

public:
    static constexpr int kMaxRedirects = 5;
    // How the stack changed, for the view.
    enum class Change { Replace, Push, Pop };
    Q_ENUM(Change)

    explicit Router(SessionNotifier *session, QString initialLocation = QStringLiteral("/dashboard"),
                    QObject *parent = nullptr);

    // Replaces the whole history with the location.
    Q_INVOKABLE void go(const QString &location);
    Q_INVOKABLE void push(const QString &location);
    Q_INVOKABLE void pop();
    Q_INVOKABLE bool canPop() const { return m_pages.size() > 1; }

    QString location() const { return m_pages.isEmpty() ? QString() : m_pages.last().location; }
    QString path() const { return m_pages.isEmpty() ? QString() : m_pages.last().path; }
    int depth() const { return int(m_pages.size()); }
    const QList<RouteMatch> &pages() const { return m_pages; }

    // The top page, for the view: {location, path, screen, params, error}.
    Q_INVOKABLE QVariantMap currentPage() const;

    // Runs the rule from `location`: the final location or a match carrying the router's error.
    RouteMatch resolve(const QString &location);

signals:
    void locationChanged();
    // For the view: how the stack changed and the page shown now.
    void pagesChanged(Router::Change change, const QVariantMap &page);

private:
    void refresh();
    void emitChange(Change change);

    SessionNotifier *m_session;
    QList<RouteMatch> m_pages;
};
