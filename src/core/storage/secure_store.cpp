/*
 * Implements the secure store in two ways. The first runs QtKeychain jobs through runJob with a
 * time-out and maps each job's error to nullopt or SecureStoreError. The second keeps values in
 * memory and offers per-key failures and an optional delay, for tests.
 */
#include "core/storage/secure_store.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <qt6keychain/keychain.h>
#include <chrono>

namespace {

// Runs a configured job to its end or its time-out. A job that times out is left to
// delete itself whenever it does finish.
QCoro::Task<bool> runJob(QKeychain::Job *job, int timeoutMs)
{
    // With auto-delete off, the job stays alive after finished, so the caller can read error() and
    // textData() before deleting it.
    job->setAutoDelete(false);
    job->start();
    // The awaited result is empty when the time-out passes before finished is emitted.
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, std::chrono::milliseconds(timeoutMs));
    if (!finished) {
        // The job is still running and cannot be deleted yet, so deleteLater is deferred until the
        // job's own finished signal.
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        co_return false;
    }
    co_return true;
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    if (!co_await runJob(job, m_timeoutMs))
        throw SecureStoreError("secure store read timed out");
    // Both the error and the text are read before deleteLater, which only schedules the deletion.
    const auto error = job->error();
    const QString value = job->textData();
    job->deleteLater();
    // A missing entry is not a failure, so read reports it as nullopt.
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (error != QKeychain::NoError)
        throw SecureStoreError("secure store read failed");
    co_return value;
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    if (!co_await runJob(job, m_timeoutMs))
        throw SecureStoreError("secure store write timed out");
    const auto error = job->error();
    job->deleteLater();
    if (error != QKeychain::NoError)
        throw SecureStoreError("secure store write failed");
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    if (!co_await runJob(job, m_timeoutMs))
        throw SecureStoreError("secure store delete timed out");
    const auto error = job->error();
    job->deleteLater();
    // Deleting a key that is not there counts as success.
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        throw SecureStoreError("secure store delete failed");
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    // The delay comes before the failure check, so a failing call still takes delayMs.
    if (delayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    if (failingReads.contains(key))
        throw SecureStoreError("read failed");

    if (!values.contains(key))
        co_return std::nullopt;
    co_return values.value(key);
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value)
{
    if (delayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    if (failingWrites.contains(key))
        throw SecureStoreError("write failed");
    // Counts only successful writes; remove() never changes it.
    ++writes;
    values.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key)
{
    if (delayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    // A removal fails when its key is in failingWrites; there is no separate set for removals.
    if (failingWrites.contains(key))
        throw SecureStoreError("delete failed");
    values.remove(key);
    co_return;
}
