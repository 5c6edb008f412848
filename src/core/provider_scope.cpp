#include "core/provider_scope.h"

#include "core/feedback.h"
#include "core/sheets.h"
#include "core/network/api_client.h"
#include "core/network/session_notifier.h"
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "core/theme/theme_mode.h"

#include <QCoreApplication>

namespace {
QPointer<ProviderScope> s_current;
}

ProviderScope::ProviderScope(QObject *parent) : ProviderScope(Options{}, parent) {}

ProviderScope::ProviderScope(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_previous(s_current)
{
    s_current = this;
}

ProviderScope::~ProviderScope()
{
    // The work under way ends first, while everything it may touch on its way out still stands:
    // each request fails at once and the coroutines waiting on it run to their end.
    if (m_api)
        m_api->shutDown();
    // A sheet still open is dismissed, and whoever waits for it is resumed now, not on a later
    // turn of the loop, which may never come.
    if (m_sheets) {
        m_sheets->closeAll();
        QCoreApplication::sendPostedEvents(m_sheets, QEvent::MetaCall);
    }
    if (s_current == this)
        s_current = m_previous;
    // Providers and router talk to the session; let them go first.
    delete m_providers;
    delete m_router;
    delete m_session;
    delete m_theme;
    delete m_themeMode;
    delete m_api;
    delete m_feedback;
    delete m_sheets;
}

ProviderScope *ProviderScope::current()
{
    return s_current;
}

ApiClient *ProviderScope::apiClient()
{
    if (!m_api) {
        ApiClient::Options o;
        if (!m_options.apiRoot.isEmpty())
            o.root = m_options.apiRoot;
        o.connectTimeoutMs = m_options.connectTimeoutMs;
        o.receiveTimeoutMs = m_options.receiveTimeoutMs;
        m_api = new ApiClient(o);
        // Request hook: the bearer token of the session at the moment of sending.
        m_api->setTokenSource([this]() -> std::optional<QString> {
            return m_session ? m_session->state().token() : std::nullopt;
        });
        // Error hook: a 401, or a 403 whose object body says email_unverified, ends a live session.
        m_api->setErrorHook([this](const ApiError &error) {
            const auto status = error.status();
            const bool ends = status == 401
                              || (status == 403 && error.body().isObject()
                                  && error.code() == QStringLiteral("email_unverified"));
            if (ends && m_session && m_session->state().token())
                m_session->clearSession();
        });
    }
    return m_api;
}

SessionNotifier *ProviderScope::session()
{
    if (!m_session)
        m_session = new SessionNotifier(apiClient());
    return m_session;
}

Router *ProviderScope::router()
{
    if (!m_router)
        m_router = new Router(session(), m_options.initialLocation);
    return m_router;
}

ThemeModeState *ProviderScope::themeMode()
{
    if (!m_themeMode)
        m_themeMode = new ThemeModeState;
    return m_themeMode;
}

ThemeColors *ProviderScope::theme()
{
    if (!m_theme)
        m_theme = new ThemeColors(themeMode());
    return m_theme;
}

DataProviders *ProviderScope::providers()
{
    if (!m_providers)
        m_providers = new DataProviders(this);
    return m_providers;
}

Feedback *ProviderScope::feedback()
{
    if (!m_feedback)
        m_feedback = new Feedback;
    return m_feedback;
}

Sheets *ProviderScope::sheets()
{
    if (!m_sheets)
        m_sheets = new Sheets;
    return m_sheets;
}
