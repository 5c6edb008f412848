#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class ApiClient;
class SessionNotifier;
class Router;
class ThemeModeState;
class ThemeColors;
class DataProviders;
class Feedback;
class Sheets;

// The state container's root scope: the one HTTP client (apiClientProvider), the session
// (sessionProvider), the router (routerProvider), the theme mode (themeModeProvider) and the
// server-backed data providers. main makes one; each test makes its own.
class ProviderScope : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QUrl apiRoot;               // empty: the build setting
        int connectTimeoutMs = 15000;
        int receiveTimeoutMs = 20000;
        QString initialLocation = QStringLiteral("/dashboard");
    };

    explicit ProviderScope(QObject *parent = nullptr);
    explicit ProviderScope(Options options, QObject *parent = nullptr);
    ~ProviderScope() override;

    // The scope views and singletons read: the most recent one still alive.
    static ProviderScope *current();

    ApiClient *apiClient();      // apiClientProvider
    SessionNotifier *session();  // sessionProvider; its first read runs build()
    Router *router();            // routerProvider; made on first read
    ThemeModeState *themeMode(); // themeModeProvider
    ThemeColors *theme();
    DataProviders *providers();
    Feedback *feedback();        // snack messages
    Sheets *sheets();            // bottom sheets and dialogs that return a value

private:
    Options m_options;
    ApiClient *m_api = nullptr;
    SessionNotifier *m_session = nullptr;
    Router *m_router = nullptr;
    ThemeModeState *m_themeMode = nullptr;
    ThemeColors *m_theme = nullptr;
    DataProviders *m_providers = nullptr;
    Feedback *m_feedback = nullptr;
    Sheets *m_sheets = nullptr;
    QPointer<ProviderScope> m_previous;
};
