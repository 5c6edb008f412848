#pragma once

#include "core/detached.h"
#include "ui/campaigns/campaign_support.h"

#include <QPointer>
#include <QString>

class ProviderScope;

// What every part of the voice composer shares: the scope it was made in and its place in the
// router. A part goes on after an awaited step only while its page is still shown.
class VoicePage
{
public:
    explicit VoicePage(ProviderScope *scope);
    ProviderScope *scope() const { return m_scope; }
    bool shown() const { return m_scope && m_route.current(); }
    const RoutePage &route() const { return m_route; }
    void snack(const QString &text) const;

private:
    QPointer<ProviderScope> m_scope;
    RoutePage m_route;
};
