/*
 * Exposes the signed-in user's details, plan, menu and theme to the frame, and runs its actions
 * through the current provider scope. Each read goes straight to the session state; the session,
 * router and theme-mode signals all re-emit changed. Quick actions are cached instead, and are
 * announced only when the newly computed list differs. Sheet-driven actions run as detached
 * coroutines that re-check the controller and the scope after every await, since either may be
 * gone by the time a sheet closes or a server call returns.
 */
#include "widgets/frame/shell_controller.h"

#include "core/detached.h"
#include "widgets/kit/kit_logic.h"

#include "core/feedback.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/theme/theme_mode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonValue>

namespace {
// Only string values count; a number or object under the key gives an empty string, as does a
// missing user.
QString userText(const SessionState &s, const QString &key)
{
    if (!s.user())
        return {};
    const QJsonValue v = s.user()->value(key);
    return v.isString() ? v.toString() : QString();
}
} // namespace

ShellController::ShellController(QObject *parent) : QObject(parent), m_scope(ProviderScope::current())
{
    // Computed before the scope check, so a controller with no scope still holds the list for no
    // add-ons.
    updateQuickActions();
    if (!m_scope)
        return;
    connect(m_scope->session(), &SessionNotifier::changed, this, &ShellController::changed);
    connect(m_scope->session(), &SessionNotifier::changed, this, &ShellController::updateQuickActions);
    connect(m_scope->router(), &Router::locationChanged, this, &ShellController::changed);
    connect(m_scope->themeMode(), &ThemeModeState::modeChanged, this, &ShellController::changed);
}

QString ShellController::displayName() const
{
    if (!m_scope || !m_scope->session()->state().user())
        return QStringLiteral("You");
    const QJsonValue v = m_scope->session()->state().user()->value(QStringLiteral("name"));
    if (v.isUndefined() || v.isNull())
        return QStringLiteral("You");
    // A non-string name is turned into text, so 42 becomes "42"; only an absent or null name falls
    // back to You.
    return v.isString() ? v.toString() : v.toVariant().toString();
}

QString ShellController::email() const
{
    return m_scope ? userText(m_scope->session()->state(), QStringLiteral("email")) : QString();
}

QString ShellController::referralCode() const
{
    return m_scope ? userText(m_scope->session()->state(), QStringLiteral("referral_code")) : QString();
}

QString ShellController::avatarUrl() const
{
    const QString url = m_scope ? m_scope->session()->avatarUrl() : QString();
    // Any address that kit::isImageAddress rejects becomes empty, so the view never loads it.
    return kit::isImageAddress(url) ? url : QString();
}

QString ShellController::planLabel() const
{
    return kit::planName(m_scope ? m_scope->session()->state().plan() : std::nullopt) + QStringLiteral(" plan");
}

bool ShellController::highest() const
{
    return m_scope && kit::isHighest(m_scope->session()->state().plan());
}

QVariantList ShellController::quickActions() const
{
    return m_quickActions;
}

void ShellController::updateQuickActions()
{
    QVariantList now = kit::toVariant(kit::quickActions(m_scope ? m_scope->session()->state().addons() : QStringList()));
    // Skipping equal lists keeps quickActionsChanged from firing on every session change.
    if (now == m_quickActions)
        return;
    m_quickActions = std::move(now);
    emit quickActionsChanged();
}

QVariantList ShellController::menuItems() const
{
    if (!m_scope)
        return kit::toVariant(kit::menuItems({}, false, {}));
    return kit::toVariant(kit::menuItems(m_scope->session()->state().addons(), highest(), m_scope->router()->path()));
}

bool ShellController::darkMode() const
{
    return m_scope && m_scope->themeMode()->mode() == ThemeModeState::Dark;
}

void ShellController::go(const QString &route)
{
    if (m_scope)
        m_scope->router()->go(route);
}

void ShellController::openQuickActions()
{
    Detached(lcFrame(), "show quick actions", this).start(&ShellController::showQuickActions);
}

QCoro::Task<> ShellController::showQuickActions()
{
    QPointer<ShellController> self(this);
    QPointer<ProviderScope> scope = m_scope;
    if (!scope)
        co_return;
    // The sheet closes with the chosen route, so the new screen comes after it has gone.
    const QVariant chosen = co_await scope->sheets()->show(Sheets::Sheet::QuickActions);
    // The scope can be destroyed while the sheet is open; the guarded copy shows whether that
    // happened.
    if (!scope)
        co_return;
    const QString route = chosen.toString();
    // Only a string that starts with a slash navigates; a sheet closed without a choice yields
    // some other value, and nothing happens.
    if (chosen.typeId() == QMetaType::QString && route.startsWith(QLatin1Char('/')))
        scope->router()->go(route);
}

void ShellController::openDocument(const QString &key)
{
    const kit::Document doc = kit::document(key);
    // An unknown key gives an empty title, and then no sheet opens.
    if (doc.title.isEmpty())
        return;
    Detached(lcFrame(), "show doc sheet", this).start(&ShellController::showDocSheet, doc.title, doc.text);
}

QCoro::Task<> ShellController::showDocSheet(QString title, QString text)
{
    if (!m_scope)
        co_return;
    QVariantMap props{{QStringLiteral("title"), title}, {QStringLiteral("text"), text}};
    co_await m_scope->sheets()->show(Sheets::Sheet::Document, props);
}

void ShellController::rateApp()
{
    if (m_scope)
        m_scope->feedback()->snack(QStringLiteral("Thanks! App store rating opens here."));
}

bool ShellController::copyReferralCode()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || !m_scope)
        return false;
    const QString code = referralCode();
    clipboard->setText(code);
    // Reading the text back confirms the clipboard took it before the snack reports success.
    if (clipboard->text() != code)
        return false;
    m_scope->feedback()->snack(QStringLiteral("Referral code copied"));
    return true;
}

void ShellController::toggleDarkMode()
{
    if (!m_scope)
        return;
    ThemeModeState *mode = m_scope->themeMode();
    mode->setMode(mode->mode() == ThemeModeState::Dark ? ThemeModeState::Light : ThemeModeState::Dark);
}

void ShellController::logout()
{
    Detached(lcFrame(), "logout", this).start(&ShellController::logoutAsync);
}

QCoro::Task<> ShellController::logoutAsync()
{
    QPointer<ShellController> self(this);
    co_await sessionLogout();
    // The controller may be destroyed during logout, so the route changes only if it and its scope
    // remain.
    if (self && self->m_scope)
        self->m_scope->router()->go(QStringLiteral("/login"));
}

void ShellController::confirmDelete()
{
    confirmDeleteAsync();
}

QCoro::Task<> ShellController::confirmDeleteAsync()
{
    return Detached(lcFrame(), "confirm delete", this)
        .fails([this](const ApiError *) {
            if (m_scope)
                m_scope->feedback()->snack(QStringLiteral("Could not delete your account right now. Please try again."));
        })
        .task(&ShellController::confirmDeleteSteps);
}

QCoro::Task<> ShellController::confirmDeleteSteps()
{
    QPointer<ShellController> self(this);
    if (!m_scope)
        co_return;
    const QVariant answer =
        co_await m_scope->sheets()->show(Sheets::Sheet::DeleteAccount);
    if (!self || !self->m_scope)
        co_return;
    // Only a boolean true confirms; closing the sheet any other way keeps the account.
    if (!(answer.typeId() == QMetaType::Bool && answer.toBool()))
        co_return;
    co_await self->sessionDeleteAccount();
    // The check repeats because the delete call awaited again; on success the user is sent to the
    // login route.
    if (self && self->m_scope)
        self->m_scope->router()->go(QStringLiteral("/login"));
}

QCoro::Task<> ShellController::sessionLogout()
{
    QPointer<ProviderScope> scope = m_scope;
    // With no scope the task completes at once, without a server call.
    if (scope)
        co_await scope->session()->logout();
}

QCoro::Task<> ShellController::sessionDeleteAccount()
{
    QPointer<ProviderScope> scope = m_scope;
    if (scope)
        co_await scope->session()->deleteAccount();
}
