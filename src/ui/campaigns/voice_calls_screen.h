#pragma once

#include "core/countries/countries.h"
#include "core/network/session_notifier.h"
#include "ui/campaigns/campaign_support.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <QVariantList>
#include <QCoroTask>
#include <optional>

class ProviderScope;

namespace voicecalls {
// Formats of a scheduled moment (local time): "Mar 5, 2026 at 3:07 PM", "Mar 5", "3:07 PM".
QString longFormat(const QDateTime &at);
QString shortDate(const QDateTime &at);
QString shortTime(const QDateTime &at);
// "1 call · billed per destination", "3 calls · …", "—" for none.
QString costLine(qsizetype recipients);
// The pill of a recent campaign's status: {color, label}.
QVariantMap campaignStatus(const QString &status);
// A recent campaign as a card: {title, to, audio, color, label}.
QVariantMap campaignCard(const QJsonObject &record);
// The platform's name of the local time zone, "Local" when it has none.
QString timezoneName();
} // namespace voicecalls

// The voice-call composer: recipients (typed numbers and picked contacts), what the call plays
// (a clip, or text spoken by a voice), an optional moment and call settings, then call or schedule.
class VoiceCallsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The route's `schedule` query, read at first use.
    Q_PROPERTY(bool routeSchedule READ routeSchedule WRITE setRouteSchedule NOTIFY changed)
    Q_PROPERTY(QVariantList recipients READ recipientRows NOTIFY recipientsChanged)
    Q_PROPERTY(int recipientCount READ recipientCount NOTIFY recipientsChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY phoneChanged)
    Q_PROPERTY(bool numberReady READ numberReady NOTIFY phoneChanged)
    Q_PROPERTY(QVariantMap country READ countryMap NOTIFY phoneChanged)
    Q_PROPERTY(QString speech READ speech WRITE setSpeech NOTIFY changed)
    Q_PROPERTY(int sourceTab READ sourceTab NOTIFY changed)
    Q_PROPERTY(bool speak READ speak NOTIFY changed)
    Q_PROPERTY(QString voice READ voice WRITE setVoice NOTIFY changed)
    Q_PROPERTY(int voiceIndex READ voiceIndex NOTIFY changed)
    Q_PROPERTY(QVariantList voices READ voices CONSTANT)
    Q_PROPERTY(bool record READ record WRITE setRecord NOTIFY changed)
    Q_PROPERTY(bool schedule READ schedule NOTIFY changed)
    Q_PROPERTY(QString frequency READ frequency WRITE setFrequency NOTIFY changed)
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    Q_PROPERTY(int recSeconds READ recSeconds NOTIFY changed)
    Q_PROPERTY(QString audioUrl READ audioUrl NOTIFY changed)
    Q_PROPERTY(QString clipName READ clipName NOTIFY changed)
    Q_PROPERTY(QString bodyKind READ bodyKind NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool drafting READ drafting NOTIFY changed)
    Q_PROPERTY(QString banner READ banner NOTIFY changed)
    Q_PROPERTY(bool bannerOk READ bannerOk NOTIFY changed)
    Q_PROPERTY(QVariantList summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(QVariantList grid READ grid NOTIFY summaryChanged)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed)
    Q_PROPERTY(QString callerId READ callerId NOTIFY callerChanged)
    Q_PROPERTY(QString timezone READ timezone CONSTANT)
    // "loading", "empty" or "list".
    Q_PROPERTY(QString recentPhase READ recentPhase NOTIFY recentChanged)
    Q_PROPERTY(QVariantList recentCards READ recentCards NOTIFY recentChanged)

public:
    static constexpr const char *kDefaultSpeech = "Hello, this is a friendly call from our team.";
    static constexpr const char *kDefaultVoice = "Telnyx.NaturalHD.andersen_johan";

    explicit VoiceCallsScreenState(QObject *parent = nullptr);
    ~VoiceCallsScreenState() override;

    bool routeSchedule() const { return m_routeSchedule; }
    void setRouteSchedule(bool on);

    const QList<Recipient> &recipientList() const { return m_recipients; }
    QVariantList recipientRows() const;
    int recipientCount() const { return int(m_recipients.size()); }

    // The phone field: every edit goes through the formatter; the field shows phone().
    QString phone() const { return m_phone; }
    Q_INVOKABLE QString editPhone(const QString &text);
    bool numberReady() const;
    QString composeE164() const;
    QVariantMap countryMap() const { return m_country.toVariantMap(); }
    Country country() const { return m_country; }
    void setCountry(const Country &c, bool byUser);

    QString speech() const { return m_speech; }
    void setSpeech(const QString &s);
    int sourceTab() const { return m_sourceTab; }
    bool speak() const { return m_speak; }
    QString voice() const { return m_voice; }
    void setVoice(const QString &v);
    int voiceIndex() const;
    QVariantList voices() const;
    bool record() const { return m_record; }
    void setRecord(bool on);
    bool schedule() const { return m_scheduleOn || m_routeSchedule; }
    std::optional<QDateTime> scheduledAt() const { return m_scheduledAt; }
    QString frequency() const { return m_frequency; }
    void setFrequency(const QString &f);
    bool recording() const { return false; }
    int recSeconds() const { return 0; }
    QString audioUrl() const { return m_audioUrl.value_or(QString()); }
    bool hasAudio() const { return m_audioUrl.has_value(); }
    QString clipName() const { return m_clipName.value_or(QStringLiteral("Audio clip")); }
    QString clipUrl() const { return m_clipUrl.value_or(QString()); }
    QString bodyKind() const;
    bool busy() const { return m_busy; }
    bool drafting() const { return m_drafting; }
    QString banner() const { return m_banner.value_or(QString()); }
    bool hasBanner() const { return m_banner.has_value(); }
    bool bannerOk() const { return m_bannerOk; }
    QVariantList summary() const;
    QVariantList grid() const;
    QString submitLabel() const;
    QString callerId() const;
    QString timezone() const { return voicecalls::timezoneName(); }
    QString recentPhase() const;
    QVariantList recentCards() const;

    // Recipients.
    Q_INVOKABLE void addCurrent();
    void addPicked(const std::optional<QList<Recipient>> &picked);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE void pick();       // saved contacts
    Q_INVOKABLE void phonebook();  // device contacts
    Q_INVOKABLE void pickGroup();
    Q_INVOKABLE void pickCountry();
    QCoro::Task<> pickAsync(QString source);
    QCoro::Task<> pickGroupAsync();
    QCoro::Task<> pickCountryAsync();
    QCoro::Task<> detectCountryAsync();

    // Message source.
    Q_INVOKABLE void selectSource(int index);
    QCoro::Task<> pickFromLibrary();
    Q_INVOKABLE void clearAudio();
    Q_INVOKABLE void changeClip();
    Q_INVOKABLE void draftWithAi();
    QCoro::Task<> draftAsync();
    Q_INVOKABLE void previewSpeech() {}
    Q_INVOKABLE void previewClip() {}

    // Schedule and settings.
    Q_INVOKABLE void pickDateTime();
    QCoro::Task<> pickDateTimeAsync();
    Q_INVOKABLE void openCallSettings();
    Q_INVOKABLE void pickFrequency();
    QCoro::Task<> pickFrequencyAsync();
    // From the call-settings sheet: close it and verify the caller ID.
    Q_INVOKABLE void goSettings();
    Q_INVOKABLE void viewAll();

    Q_INVOKABLE void submit();
    QCoro::Task<> submitAsync();

    // Tests: the current time as the composer reads it.
    static void setClock(std::function<QDateTime()> clock);

signals:
    void changed();
    void phoneChanged();
    void recipientsChanged();
    void summaryChanged();
    void recentChanged();
    void callerChanged();

private:
    bool shown() const;
    void setBanner(std::optional<QString> text, bool ok);
    void setBusy(bool on);
    void snack(const QString &text);
    void setSource(int tab);
    void startRecording();
    void startRecent();
    static QDateTime now();

    QPointer<ProviderScope> m_scope;
    campaigns::PageGuard m_page;
    bool m_routeSchedule = false;
    QList<Recipient> m_recipients;
    QString m_phone;
    Country m_country;
    bool m_userPicked = false;
    QString m_speech = QString::fromUtf8(kDefaultSpeech);
    bool m_speak = false;
    int m_sourceTab = 0;
    QString m_voice = QString::fromLatin1(kDefaultVoice);
    bool m_record = false;
    bool m_scheduleOn = false;
    std::optional<QDateTime> m_scheduledAt;
    QString m_frequency = QStringLiteral("One-time");
    std::optional<QString> m_audioUrl;
    std::optional<QString> m_clipUrl;
    std::optional<QString> m_clipName;
    bool m_busy = false;
    bool m_drafting = false;
    std::optional<QString> m_banner;
    bool m_bannerOk = false;
    // The recent campaigns: nothing while the fetch runs, an empty list for a failure.
    bool m_recentStarted = false;
    std::optional<QJsonArray> m_recent;
};
