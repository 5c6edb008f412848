#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

class ProviderScope;
class SessionNotifier;
class Router;
class Feedback;
class Sheets;

// What every sign-in screen's state has: the busy mark of its main request, the error text
// ("" for none) and the scope it talks to (the one current when the screen was made).
class AuthFormState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit AuthFormState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }

signals:
    void loadingChanged();
    void errorChanged();

protected:
    void setLoading(bool loading);
    void setError(const QString &error);

    SessionNotifier *session() const;
    Router *router() const;
    Feedback *feedback() const;
    Sheets *sheets() const;
    // Replaces the location.
    void go(const QString &location) const;
    // True while the location that built this screen is still the router's current one. A session
    // change re-runs the redirect rule at once, so after a request the user may stand elsewhere.
    bool isCurrentRoute() const;
    // After a request: replaces the location only while this screen is still the current route,
    // so the landing the redirect rule chose (such as "/addons" once) stands.
    void goOnward(const QString &location) const;

private:
    QPointer<ProviderScope> m_scope;
    QString m_route; // the router's location when the screen was built
    int m_routeDepth = 0;
    bool m_loading = false;
    QString m_error;
};
