/*
 * Builds each list and record provider from one SessionNotifier read, plus a family of
 * recording-detail providers keyed by the id's text. Every fetch holds the scope through a
 * QPointer and asks it for the session only when it runs. A fetch made after the scope is gone
 * throws a RequestError, which AsyncProvider catches and reports as Failed.
 */
#include "core/providers/data_providers.h"

#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"

#include <QPointer>

namespace {
// One read of the operations layer; the session is read from the scope at the moment of each fetch.
template<typename T>
QCoro::Task<T> fetchRead(QPointer<ProviderScope> scope, QCoro::Task<T> (SessionNotifier::*read)())
{
    // Thrown before any request; it reaches the provider as its error through the catch in
    // AsyncProvider::fetchValue.
    if (!scope)
        throw RequestError(QStringLiteral("The application is closing."));
    auto request = (scope->session()->*read)();
    co_return co_await std::move(request);
}

QCoro::Task<QJsonObject> fetchRecordingDetail(QPointer<ProviderScope> scope, QString key)
{
    if (!scope)
        throw RequestError(QStringLiteral("The application is closing."));
    // The key is the id's text; an id that is not an integer fails here without a request.
    auto request = scope->session()->recordingDetail(QJsonValue(key));
    co_return co_await std::move(request);
}
} // namespace

// The initializers call list() and record(), which read m_scope. This works only because m_scope
// is declared before the provider fields.
DataProviders::DataProviders(ProviderScope *scope)
    : QObject(nullptr),
      m_scope(scope),
      m_addons(record(&SessionNotifier::addons)),
      m_billingHistory(list(&SessionNotifier::billingHistory)),
      m_emailBranding(record(&SessionNotifier::emailBranding)),
      m_reminders(list(&SessionNotifier::reminders)),
      m_ttsMessages(list(&SessionNotifier::ttsList)),
      m_audioClips(list(&SessionNotifier::audioClips)),
      m_emailHistory(list(&SessionNotifier::emailHistory)),
      m_scheduled(list(&SessionNotifier::scheduledCampaigns)),
      m_smsHistory(list(&SessionNotifier::smsHistory)),
      m_voiceHistory(list(&SessionNotifier::recentVoice)),
      m_recordings(list(&SessionNotifier::recordings)),
      m_dashboardStats(record(&SessionNotifier::dashboardStats)),
      m_notifications(record(&SessionNotifier::notifications)),
      m_recordingDetail([scope = QPointer<ProviderScope>(scope)](QString key) { return fetchRecordingDetail(scope, key); },
                        this)
{
}

DataProviders::RecordProvider *DataProviders::recordingDetailProvider(const QJsonValue &recordingId)
{
    // The same key text returns the same provider while it lives, so every view of one recording
    // shares one fetch.
    return m_recordingDetail(SessionNotifier::jsonText(recordingId));
}

AsyncProviderBase *DataProviders::recordingDetail(const QVariant &recordingId)
{
    // Entry point for QML, which passes the id as a QVariant.
    return recordingDetailProvider(QJsonValue::fromVariant(recordingId));
}

DataProviders::ListProvider *DataProviders::list(ListRead read)
{
    QPointer<ProviderScope> scope(m_scope);
    ListProvider::Fetch fetch = [scope, read] { return fetchRead(scope, read); };
    // Each call makes a new provider owned by this object, so it is destroyed along with it.
    return new ListProvider(std::move(fetch), this);
}

DataProviders::RecordProvider *DataProviders::record(RecordRead read)
{
    QPointer<ProviderScope> scope(m_scope);
    RecordProvider::Fetch fetch = [scope, read] { return fetchRead(scope, read); };
    return new RecordProvider(std::move(fetch), this);
}
