/*
 * Tracks the onboarding page and the chosen interests. pageChanged and interestsChanged are both
 * forwarded to stateChanged, so every derived property refreshes. The view owns movement: next and
 * back only emit moveRequested, and the view reports the settled page through setPage. Finishing
 * stores the add-ons wish and the seen flag, then routes to registration.
 */
#include "ui/auth/onboarding_screen.h"

#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/storage/store.h"

#include <algorithm>

OnboardingScreenState::OnboardingScreenState(QObject *parent) : QObject(parent), m_scope(ProviderScope::current())
{
    connect(this, &OnboardingScreenState::pageChanged, this, &OnboardingScreenState::stateChanged);
    connect(this, &OnboardingScreenState::interestsChanged, this, &OnboardingScreenState::stateChanged);
}

void OnboardingScreenState::setPage(int page)
{
    // Out-of-range reports are clamped: -1 becomes 0 and 7 becomes 4.
    page = std::clamp(page, 0, kCount - 1);
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
}

bool OnboardingScreenState::_wantsAddons() const
{
    return m_interests.contains(QStringLiteral("sms")) || m_interests.contains(QStringLiteral("email"));
}

void OnboardingScreenState::toggle(const QString &key)
{
    if (m_interests.contains(key))
        m_interests.removeAll(key);
    else
        m_interests.append(key);
    emit interestsChanged();
}

void OnboardingScreenState::next()
{
    if (!canContinue())
        return;
    if (m_page == Interests)
        finish();
    else
        emit moveRequested(m_page + 1);
}

void OnboardingScreenState::back()
{
    if (m_page > 0)
        emit moveRequested(m_page - 1);
}

void OnboardingScreenState::finish()
{
    Store::setWantsAddons(_wantsAddons()); // started, not awaited
    _leave(QStringLiteral("/register"));
}

void OnboardingScreenState::_leave(const QString &path)
{
    Store::markOnboardingSeen(); // started, not awaited; the flag holds at once
    // Without a scope, navigation is skipped, but the seen flag has already been set.
    if (m_scope)
        m_scope->router()->go(path);
}
