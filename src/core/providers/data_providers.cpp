#include "core/providers/data_providers.h"

#include "core/network/api_client.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"

#include <QPointer>

namespace {
enum class Shape { List, WholeBody, DataRecord };

// The client is read from the scope at the moment of each fetch.
QCoro::Task<QJsonValue> fetchBody(QPointer<ProviderScope> scope, QString path)
{
    if (!scope)
        throw RequestError(QStringLiteral("The application is closing."));
    auto request = scope->apiClient()->get(path);
    co_return co_await std::move(request);
}

QCoro::Task<QJsonArray> fetchList(QPointer<ProviderScope> scope, QString path)
{
    auto request = fetchBody(scope, path);
    const QJsonValue body = co_await std::move(request);
    co_return reply::listUnderData(body);
}

QCoro::Task<QJsonObject> fetchObject(QPointer<ProviderScope> scope, QString path, Shape shape)
{
    auto request = fetchBody(scope, path);
    const QJsonValue body = co_await std::move(request);
    co_return shape == Shape::DataRecord ? reply::recordUnderData(body) : reply::wholeBody(body);
}
// GET /voice/recent through its operation: the composer's recent campaigns and the voice history
// read the one endpoint the same way, each with its own result.
QCoro::Task<QJsonArray> fetchRecentVoice(QPointer<ProviderScope> scope)
{
    if (!scope)
        throw RequestError(QStringLiteral("The application is closing."));
    auto request = scope->session()->recentVoice();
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

DataProviders::DataProviders(ProviderScope *scope)
    : QObject(nullptr),
      m_scope(scope),
      m_addons(wholeBody(QStringLiteral("/addons"))),
      m_billingHistory(list(QStringLiteral("/billing/history"))),
      m_emailBranding(dataRecord(QStringLiteral("/email/branding"))),
      m_reminders(list(QStringLiteral("/reminders"))),
      m_ttsMessages(list(QStringLiteral("/tts"))),
      m_audioClips(list(QStringLiteral("/voice/audio-clips"))),
      m_emailHistory(list(QStringLiteral("/email/history"))),
      m_scheduled(list(QStringLiteral("/campaigns/scheduled"))),
      m_smsHistory(list(QStringLiteral("/sms/history"))),
      m_voiceHistory(new ListProvider([scope = QPointer<ProviderScope>(scope)] { return fetchRecentVoice(scope); }, this)),
      m_recordings(list(QStringLiteral("/voice/recordings"))),
      m_dashboardStats(dataRecord(QStringLiteral("/me/stats"))),
      m_notifications(wholeBody(QStringLiteral("/notifications"))),
      m_recordingDetail([scope = QPointer<ProviderScope>(scope)](QString key) { return fetchRecordingDetail(scope, key); },
                        this)
{
}

DataProviders::RecordProvider *DataProviders::recordingDetailProvider(const QJsonValue &recordingId)
{
    return m_recordingDetail(SessionNotifier::jsonText(recordingId));
}

AsyncProviderBase *DataProviders::recordingDetail(const QVariant &recordingId)
{
    return recordingDetailProvider(QJsonValue::fromVariant(recordingId));
}

DataProviders::ListProvider *DataProviders::list(const QString &path)
{
    QPointer<ProviderScope> scope(m_scope);
    ListProvider::Fetch fetch = [scope, path] { return fetchList(scope, path); };
    return new ListProvider(std::move(fetch), this);
}

DataProviders::RecordProvider *DataProviders::wholeBody(const QString &path)
{
    QPointer<ProviderScope> scope(m_scope);
    RecordProvider::Fetch fetch = [scope, path] { return fetchObject(scope, path, Shape::WholeBody); };
    return new RecordProvider(std::move(fetch), this);
}

DataProviders::RecordProvider *DataProviders::dataRecord(const QString &path)
{
    QPointer<ProviderScope> scope(m_scope);
    RecordProvider::Fetch fetch = [scope, path] { return fetchObject(scope, path, Shape::DataRecord); };
    return new RecordProvider(std::move(fetch), this);
}
