/*
 * Declares the scope's fixed set of server-backed providers: thirteen single providers and one
 * recording-detail family, all owned as QObject children of this object. Typed accessors return
 * AsyncProvider<QJsonArray> or AsyncProvider<QJsonObject> for C++. The matching Base getters
 * return the same objects as AsyncProviderBase, so that the CONSTANT properties expose one type to
 * QML, where status, value and changed are read. The single providers are made in the constructor
 * and their pointers never change afterwards.
 */
#pragma once

#include "core/providers/async_provider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QVariant>

class ProviderScope;
class SessionNotifier;

// The server-backed data providers of the scope. Each is auto-disposed: fetched when first
// watched, dropped when nobody watches, fetched again on invalidate(). C++ reads the typed
// accessors (smsHistoryProvider()); QML reads the properties (Providers.smsHistory) and holds
// them with ProviderWatch.
class DataProviders : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AsyncProviderBase *addons READ addonsBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *billingHistory READ billingHistoryBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *emailBranding READ emailBrandingBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *reminders READ remindersBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *ttsMessages READ ttsMessagesBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *audioClips READ audioClipsBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *emailHistory READ emailHistoryBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *scheduled READ scheduledBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *smsHistory READ smsHistoryBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *voiceHistory READ voiceHistoryBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *recordings READ recordingsBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *dashboardStats READ dashboardStatsBase CONSTANT)
    Q_PROPERTY(AsyncProviderBase *notifications READ notificationsBase CONSTANT)

public:
    using ListProvider = AsyncProvider<QJsonArray>;
    using RecordProvider = AsyncProvider<QJsonObject>;

    // The scope is not owned, and this object gets no parent here. Fetches reach the scope only
    // through a QPointer taken from this pointer.
    explicit DataProviders(ProviderScope *scope);

    RecordProvider *addonsProvider() const { return m_addons; }                 // GET /addons, whole body
    ListProvider *billingHistoryProvider() const { return m_billingHistory; }   // GET /billing/history
    RecordProvider *emailBrandingProvider() const { return m_emailBranding; }   // GET /email/branding, data (required)
    ListProvider *remindersProvider() const { return m_reminders; }             // GET /reminders
    ListProvider *ttsMessagesProvider() const { return m_ttsMessages; }         // GET /tts
    ListProvider *audioClipsProvider() const { return m_audioClips; }           // GET /voice/audio-clips
    ListProvider *emailHistoryProvider() const { return m_emailHistory; }       // GET /email/history
    ListProvider *scheduledProvider() const { return m_scheduled; }             // GET /campaigns/scheduled
    ListProvider *smsHistoryProvider() const { return m_smsHistory; }           // GET /sms/history
    ListProvider *voiceHistoryProvider() const { return m_voiceHistory; }       // GET /voice/recent
    ListProvider *recordingsProvider() const { return m_recordings; }           // GET /voice/recordings
    RecordProvider *dashboardStatsProvider() const { return m_dashboardStats; } // GET /me/stats, data (required)
    RecordProvider *notificationsProvider() const { return m_notifications; }   // GET /notifications, whole body

    // The detail of one call recording, keyed by its id (GET /voice/recordings/<id>, data required).
    RecordProvider *recordingDetailProvider(const QJsonValue &recordingId);
    // Converts a QML id with QJsonValue::fromVariant and returns the same provider as
    // recordingDetailProvider.
    Q_INVOKABLE AsyncProviderBase *recordingDetail(const QVariant &recordingId);

    // Each Base getter returns the same object as its typed accessor. When adding a provider, keep
    // the accessors, these getters and the Q_PROPERTY lines in step.
    AsyncProviderBase *addonsBase() const { return m_addons; }
    AsyncProviderBase *billingHistoryBase() const { return m_billingHistory; }
    AsyncProviderBase *emailBrandingBase() const { return m_emailBranding; }
    AsyncProviderBase *remindersBase() const { return m_reminders; }
    AsyncProviderBase *ttsMessagesBase() const { return m_ttsMessages; }
    AsyncProviderBase *audioClipsBase() const { return m_audioClips; }
    AsyncProviderBase *emailHistoryBase() const { return m_emailHistory; }
    AsyncProviderBase *scheduledBase() const { return m_scheduled; }
    AsyncProviderBase *smsHistoryBase() const { return m_smsHistory; }
    AsyncProviderBase *voiceHistoryBase() const { return m_voiceHistory; }
    AsyncProviderBase *recordingsBase() const { return m_recordings; }
    AsyncProviderBase *dashboardStatsBase() const { return m_dashboardStats; }
    AsyncProviderBase *notificationsBase() const { return m_notifications; }

private:
    using ListRead = QCoro::Task<QJsonArray> (SessionNotifier::*)();
    using RecordRead = QCoro::Task<QJsonObject> (SessionNotifier::*)();
    // Both take a SessionNotifier read such as &SessionNotifier::smsHistory. They return a
    // provider that calls it on the scope's current session at each fetch.
    ListProvider *list(ListRead read);
    RecordProvider *record(RecordRead read);

    // Must stay declared before the provider fields. Members are initialized in declaration order,
    // and the constructor's list() and record() calls read this pointer.
    ProviderScope *m_scope;
    RecordProvider *m_addons;
    ListProvider *m_billingHistory;
    RecordProvider *m_emailBranding;
    ListProvider *m_reminders;
    ListProvider *m_ttsMessages;
    ListProvider *m_audioClips;
    ListProvider *m_emailHistory;
    ListProvider *m_scheduled;
    ListProvider *m_smsHistory;
    ListProvider *m_voiceHistory;
    ListProvider *m_recordings;
    RecordProvider *m_dashboardStats;
    RecordProvider *m_notifications;
    // A member is made on the first request for its key. It is made again if the earlier one was
    // destroyed, since the family holds members through QPointer.
    AsyncProviderFamily<QJsonObject> m_recordingDetail;
};
