/*
 * Lets a view hold a watch on whichever provider it is given. Setting another provider drops the
 * old watch before taking a new one, and clearing it drops the watch entirely.
 */
#pragma once

#include "core/providers/async_provider.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// Watches a data provider for as long as the view that declares it lives.
class ProviderWatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncProviderBase *provider READ provider WRITE setProvider NOTIFY providerChanged)
public:
    explicit ProviderWatch(QObject *parent = nullptr) : QObject(parent) {}
    ~ProviderWatch() override { m_watch.reset(); }

    AsyncProviderBase *provider() const { return m_provider; }
    void setProvider(AsyncProviderBase *provider)
    {
        if (provider == m_provider)
            return;
        // The old watch is released before m_provider changes, so the two are never out of step.
        m_watch.reset();
        m_provider = provider;
        if (provider)
            m_watch = provider->watch();
        emit providerChanged();
    }

signals:
    void providerChanged();

private:
    // A QPointer becomes null once the provider is destroyed.
    QPointer<AsyncProviderBase> m_provider;
    AsyncProviderBase::Watch m_watch;
};
