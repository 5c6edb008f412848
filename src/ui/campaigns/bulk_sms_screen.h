/*
 * Declares the bulk SMS helpers and BulkSmsScreenState, the QML element behind the composer. QML
 * reads the properties and calls the invokables, which start the public Async tasks without
 * awaiting them. Those tasks run the private Steps coroutines, which change state only through the
 * private setters that emit the matching signals. `schedule` is the page's parameter and
 * `scheduleOn` the user's toggle layered over it.
 */
#pragma once

#include "core/detached.h"
#include "widgets/recipient_picker/recipient_picker.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QCoroTask>
#include <optional>

class ProviderScope;

namespace bulksms {
// User-perceived characters (grapheme clusters), untrimmed.
int charCount(const QString &text);
// ceil(chars / 160) held to 1..999.
int segments(int chars);
// "N chars · S segment(s)"
QString counterLine(const QString &text);
// "Mar 7, 2026 · 9:05 AM"
QString fmt(const QDateTime &local);
// The banner of a send reply (text, ok).
std::pair<QString, bool> sendBanner(const QJsonObject &reply);
// The banner of a schedule reply: its `recipients`, else the count sent, and the time.
QString scheduleBanner(const QJsonObject &reply, int sentCount, const QDateTime &at);
} // namespace bulksms

// The bulk SMS composer's state at "/sms".
class BulkSmsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool schedule READ schedule WRITE setScheduleParam NOTIFY scheduleChanged)
    Q_PROPERTY(RecipientList *recipients READ recipients CONSTANT)
    Q_PROPERTY(QString recipientLine READ recipientLine NOTIFY recipientsChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QString counter READ counter NOTIFY messageChanged)
    Q_PROPERTY(QString keywords READ keywords WRITE setKeywords NOTIFY keywordsChanged)
    Q_PROPERTY(bool scheduleOn READ scheduleOn WRITE setScheduleOn NOTIFY scheduleChanged)
    Q_PROPERTY(bool hasScheduledAt READ hasScheduledAt NOTIFY scheduledAtChanged)
    Q_PROPERTY(QString scheduledAtText READ scheduledAtText NOTIFY scheduledAtChanged)
    // "" while there is no estimate; else "$12.34".
    Q_PROPERTY(QString estimateText READ estimateText NOTIFY estimateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool drafting READ drafting NOTIFY draftingChanged)
    Q_PROPERTY(QString banner READ banner NOTIFY bannerChanged)
    Q_PROPERTY(bool bannerOk READ bannerOk NOTIFY bannerChanged)

public:
    explicit BulkSmsScreenState(QObject *parent = nullptr);

    // Returns the page parameter, not the effective toggle; writes from QML go through
    // setScheduleParam.
    bool schedule() const { return m_scheduleParam; }
    void setScheduleParam(bool on);
    // The list is owned by value, so this pointer lives exactly as long as the state, which is why
    // the property is CONSTANT.
    RecipientList *recipients() { return &m_recipients; }
    QString recipientLine() const;
    QString message() const { return m_message; }
    void setMessage(const QString &v);
    // Recomputed on every read from the current message; messageChanged is its only notification.
    QString counter() const { return bulksms::counterLine(m_message); }
    QString keywords() const { return m_keywords; }
    void setKeywords(const QString &v);
    bool scheduleOn() const;
    void setScheduleOn(bool on);
    bool hasScheduledAt() const { return m_scheduledAt.has_value(); }
    QString scheduledAtText() const;
    // nullopt until a moment is picked.
    std::optional<QDateTime> scheduledAt() const { return m_scheduledAt; }
    void setScheduledAt(std::optional<QDateTime> at);
    // In minor currency units; nullopt with no recipients or before the first answer.
    std::optional<qint64> estimateMinor() const { return m_estimateMinor; }
    QString estimateText() const;
    bool busy() const { return m_busy; }
    bool drafting() const { return m_drafting; }
    QString banner() const { return m_banner.value_or(QString()); }
    bool hasBanner() const { return m_banner.has_value(); }
    bool bannerOk() const { return m_bannerOk; }

    // The picker's onChanged.
    Q_INVOKABLE void pickerChanged();
    // Starts the draft and drops the returned task, like pickDateTime and submit.
    Q_INVOKABLE void draftFromKeywords() { draftFromKeywordsAsync(); }
    Q_INVOKABLE void toggleRecord();
    // Wraps importAudioAsync in a Detached run logged as "import audio".
    Q_INVOKABLE void importAudio() { Detached(lcCampaigns(), "import audio", this).start(&BulkSmsScreenState::importAudioAsync); }
    Q_INVOKABLE void pickDateTime() { pickDateTimeAsync(); }
    Q_INVOKABLE void submit() { submitAsync(); }
    // "Insert saved": the library's pick (a TtsMessage).
    Q_INVOKABLE void insertSaved(const QVariant &message);

    QCoro::Task<> estimate();
    QCoro::Task<> draftFromKeywordsAsync();
    QCoro::Task<> importAudioAsync();
    QCoro::Task<> pickDateTimeAsync();
    QCoro::Task<> submitAsync();

signals:
    void scheduleChanged();
    void recipientsChanged();
    void messageChanged();
    void keywordsChanged();
    void scheduledAtChanged();
    void estimateChanged();
    void busyChanged();
    void draftingChanged();
    void bannerChanged();

private:
    QCoro::Task<> estimateSteps();
    QCoro::Task<> draftSteps();
    QCoro::Task<> pickDateTimeSteps();
    QCoro::Task<> submitSteps();
    void setBusy(bool on);
    void setDrafting(bool on);
    void setBanner(std::optional<QString> text, bool ok);
    void setEstimate(std::optional<qint64> minor);

    // Taken from ProviderScope::current() when constructed.
    ProviderScope *m_scope;
    // Its rowsChanged is forwarded as recipientsChanged by the constructor.
    RecipientList m_recipients;
    bool m_scheduleParam = false;
    std::optional<bool> m_schedule; // taken from the parameter when first read
    QString m_message;
    QString m_keywords;
    // nullopt until the picker returns a moment.
    std::optional<QDateTime> m_scheduledAt;
    std::optional<qint64> m_estimateMinor;
    bool m_busy = false;
    bool m_drafting = false;
    // nullopt means no banner; m_bannerOk says whether it reads as success.
    std::optional<QString> m_banner;
    bool m_bannerOk = false;
};
