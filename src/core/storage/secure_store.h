#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QCoroTask>
#include <optional>
#include <stdexcept>

// A key-value store for text values kept by the operating system's secret storage.
// read() gives nullopt for a key that is not there; every failure throws SecureStoreError.
class SecureStore
{
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

class SecureStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The system keychain through QtKeychain (Secret Service on Linux, the credential store on
// Windows). Each job has a time-out: a keyring service that never answers must not hold the
// session back for ever, yet a locked one opens an unlock prompt that a person needs time for.
class KeychainSecureStore final : public SecureStore
{
public:
    static constexpr int kDefaultTimeoutMs = 60000;
    explicit KeychainSecureStore(QString service = QStringLiteral("Orvinta"), int timeoutMs = kDefaultTimeoutMs)
        : m_service(std::move(service)), m_timeoutMs(timeoutMs) {}

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
    int m_timeoutMs;
};

// In memory, for tests: keys can be made to fail.
class MemorySecureStore final : public SecureStore
{
public:
    QHash<QString, QString> values;
    QSet<QString> failingReads;
    QSet<QString> failingWrites;
    int writes = 0;
    int delayMs = 0; // each call waits this long, so tests can overlap writes

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
};
