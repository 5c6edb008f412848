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

private:
    QPointer<ProviderScope> m_scope;
    bool m_loading = false;
    QString m_error;
};
