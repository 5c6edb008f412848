/*
 * Turns a list provider into QML cards. The constructor fetches the provider from the scope, keeps
 * a watch on it and rebuilds the cards on each change. phase and refreshing are derived from the
 * provider's status.
 */
#include "ui/campaigns/card_list.h"

#include "core/provider_scope.h"
#include "core/providers/data_providers.h"

CardListState::CardListState(Provider provider, CardBuilder card, QObject *parent)
    : QObject(parent), m_scope(ProviderScope::current()), m_card(card)
{
    if (!m_scope)
        return;
    // `provider` is a pointer to a member function of the scope's providers object, called here to
    // obtain the provider.
    m_provider = (m_scope->providers()->*provider)();
    connect(m_provider, &AsyncProviderBase::changed, this, &CardListState::rebuild);
    m_watch = m_provider->watch();
    rebuild();
}

CardListState::~CardListState()
{
    // The watch is released explicitly before the other members go.
    m_watch.reset();
}

void CardListState::rebuild()
{
    QVariantList cards;
    // A Failed status or no value gives an empty list, even when a stale value exists. A
    // non-object item still yields a card built from an empty object, so the card count matches
    // the list.
    if (m_provider && m_provider->status() != AsyncProviderBase::Failed && m_provider->value()) {
        for (const QJsonValue &item : *m_provider->value())
            cards << m_card(item.isObject() ? item.toObject() : QJsonObject{});
    }
    // cardsChanged only fires when the list differs, but phaseChanged fires on each rebuild
    // because the status may change while the cards don't.
    if (cards != m_cards) {
        m_cards = std::move(cards);
        emit cardsChanged();
    }
    emit phaseChanged();
}

listphase::Phase CardListState::phase() const
{
    return listphase::of(m_provider, [this] { return m_cards.isEmpty(); });
}

bool CardListState::refreshing() const
{
    // True only while reloading over a value already held and not while listphase reports a retry
    // after a failure, so a first load isn't shown as a refresh.
    return m_provider && m_provider->loading() && m_provider->value().has_value()
           && !listphase::retryingAfterFailure(*m_provider);
}

void CardListState::refresh()
{
    // Without a scope there is no provider and nothing happens.
    if (m_provider)
        m_provider->invalidate();
}
