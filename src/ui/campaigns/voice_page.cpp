/*
 * Holds the scope and route every composer part shares, and shows snacks through that scope.
 */
#include "ui/campaigns/voice_page.h"

#include "core/feedback.h"
#include "core/provider_scope.h"

VoicePage::VoicePage(ProviderScope *scope) : m_scope(scope), m_route(scope ? scope->router() : nullptr) {}

void VoicePage::snack(const QString &text) const
{
    if (m_scope)
        m_scope->feedback()->snack(text);
}
