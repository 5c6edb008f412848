#pragma once

#include "core/log.h"
#include "core/network/request_group.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QCoroTask>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Server-backed data held while someone watches it: fetched on the first watch, dropped when
// the last watcher goes, fetched again on invalidate(). The old value stays while it refetches.
// A fetch that is no longer current (a newer one began, or the value was dropped) has its
// requests stopped, so that it holds no connection a new request would wait for.
class AsyncProviderBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QVariant value READ variantValue NOTIFY changed)

public:
    enum Status { Idle, Loading, Ready, Failed };
    Q_ENUM(Status)

    // Holds one watch for as long as it lives.
    class Watch
    {
    public:
        Watch() = default;
        explicit Watch(AsyncProviderBase *provider);
        Watch(Watch &&other) noexcept;
        Watch &operator=(Watch &&other) noexcept;
        Watch(const Watch &) = delete;
        Watch &operator=(const Watch &) = delete;
        ~Watch();
        void reset();
        explicit operator bool() const { return !m_provider.isNull(); }

    private:
        QPointer<AsyncProviderBase> m_provider;
    };

    explicit AsyncProviderBase(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] Watch watch() { return Watch(this); }
    Q_INVOKABLE void invalidate();

    // Kept for the whole run once fetched, whether watched or not.
    void setKeepAlive(bool keep) { m_keepAlive = keep; }

    Status status() const { return m_status; }
    bool loading() const { return m_status == Loading; }
    bool hasError() const { return m_error != nullptr; }
    std::exception_ptr error() const { return m_error; }
    virtual bool hasValue() const = 0;
    virtual QVariant variantValue() const = 0;
    int watchers() const { return m_watchers; }

    // Called by QML views through ProviderWatch.
    void addWatcher();
    void removeWatcher();

signals:
    void changed();

protected:
    virtual QCoro::Task<> fetchValue(quint64 generation) = 0;
    virtual void dropValue() = 0;
    bool current(quint64 generation) const { return generation == m_generation; }
    void finishFetch(quint64 generation, std::exception_ptr error);
    // The requests of the current fetch join this group.
    RequestGroup *requests() const { return m_requests.get(); }

private:
    void start();
    void disposeIfUnwatched();
    void stopRequests();

    int m_watchers = 0;
    bool m_keepAlive = false;
    Status m_status = Idle;
    std::exception_ptr m_error;
    quint64 m_generation = 0;
    std::unique_ptr<RequestGroup> m_requests;
};

template<typename T>
class AsyncProvider : public AsyncProviderBase
{
public:
    using Fetch = std::function<QCoro::Task<T>()>;

    explicit AsyncProvider(Fetch fetch, QObject *parent = nullptr)
        : AsyncProviderBase(parent), m_fetch(std::move(fetch)) {}

    const std::optional<T> &value() const { return m_value; }
    bool hasValue() const override { return m_value.has_value(); }
    QVariant variantValue() const override
    {
        if (!m_value)
            return {};
        if constexpr (std::is_same_v<T, QJsonArray>)
            return m_value->toVariantList();
        else if constexpr (std::is_same_v<T, QJsonObject>)
            return m_value->toVariantMap();
        else
            return QVariant::fromValue(*m_value);
    }

protected:
    QCoro::Task<> fetchValue(quint64 generation) override
    {
        QPointer<AsyncProviderBase> self(this);
        std::exception_ptr error;
        std::optional<T> fresh;
        try {
            QCoro::Task<T> fetching = startFetch();
            fresh = co_await std::move(fetching);
        } catch (...) {
            error = std::current_exception();
            logFailure(lcCore(), "provider fetch", error);
        }
        if (!self || !current(generation))
            co_return; // disposed or refetched meanwhile
        if (fresh)
            m_value = std::move(fresh);
        finishFetch(generation, error);
    }
    void dropValue() override { m_value.reset(); }

private:
    // The fetch runs up to its first wait here, where the requests it sends join the group.
    QCoro::Task<T> startFetch()
    {
        const RequestGroup::Joined joined(requests());
        return m_fetch();
    }

    Fetch m_fetch;
    std::optional<T> m_value;
};

// A family of providers keyed by id; each member is created on first use.
template<typename T>
class AsyncProviderFamily
{
public:
    using Fetch = std::function<QCoro::Task<T>(QString key)>;

    AsyncProviderFamily(Fetch fetch, QObject *owner) : m_fetch(std::move(fetch)), m_owner(owner) {}

    AsyncProvider<T> *operator()(const QString &key)
    {
        auto it = m_members.find(key);
        if (it == m_members.end() || it->isNull()) {
            auto *member = new AsyncProvider<T>([fetch = m_fetch, key] { return fetch(key); }, m_owner);
            it = m_members.insert(key, member);
        }
        return it->data();
    }

private:
    Fetch m_fetch;
    QObject *m_owner;
    QHash<QString, QPointer<AsyncProvider<T>>> m_members;
};
