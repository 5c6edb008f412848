#pragma once

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

class DataProviders;
class ProviderScope;

// A screen that shows one server list as cards: it watches the list's provider while it lives,
// builds a card per record and offers pull-to-refresh.
class CardListState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(listphase::Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY phaseChanged)

public:
    using Provider = AsyncProvider<QJsonArray> *(DataProviders::*)() const;
    using CardBuilder = QVariantMap (*)(const QJsonObject &item);

    ~CardListState() override;

    listphase::Phase phase() const;
    QVariantList cards() const { return m_cards; }
    bool refreshing() const;

    Q_INVOKABLE void refresh();

signals:
    void phaseChanged();
    void cardsChanged();

protected:
    // The list of the current scope's `provider`, one `card` per record.
    CardListState(Provider provider, CardBuilder card, QObject *parent);

    ProviderScope *scope() const { return m_scope; }

private:
    void rebuild();

    QPointer<ProviderScope> m_scope;
    AsyncProvider<QJsonArray> *m_provider = nullptr;
    AsyncProviderBase::Watch m_watch;
    CardBuilder m_card;
    QVariantList m_cards;
};
