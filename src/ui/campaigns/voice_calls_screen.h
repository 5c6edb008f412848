#pragma once

#include "ui/campaigns/voice_page.h"
#include "ui/campaigns/voice_recent.h"
#include "ui/campaigns/voice_schedule.h"
#include "ui/campaigns/voice_source.h"
#include "ui/campaigns/voice_submit.h"
#include "widgets/recipient_picker/recipient_picker.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>

namespace voicecalls {
// Formats of a scheduled moment (local time): "Mar 5, 2026 at 3:07 PM", "Mar 5", "3:07 PM".
QString longFormat(const QDateTime &at);
QString shortDate(const QDateTime &at);
QString shortTime(const QDateTime &at);
// "1 call · billed per destination", "3 calls · …", "—" for none.
QString costLine(qsizetype recipients);
// The platform's name of the local time zone, "Local" when it has none.
QString timezoneName();
} // namespace voicecalls

// The voice-call composer at "/voice". Its page is made of parts, each with its own state: the
// recipient picker built into the page, what the call plays, the schedule and call settings, the
// submit and the recent campaigns. The composer itself holds the campaign summary's counts.
class VoiceCallsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The route's `schedule` query, read at first use.
    Q_PROPERTY(bool routeSchedule READ routeSchedule WRITE setRouteSchedule NOTIFY routeScheduleChanged)
    Q_PROPERTY(RecipientPickerState *recipients READ recipients CONSTANT)
    Q_PROPERTY(VoiceSourceState *source READ source CONSTANT)
    Q_PROPERTY(VoiceScheduleState *schedule READ schedule CONSTANT)
    Q_PROPERTY(VoiceSubmitState *submission READ submission CONSTANT)
    Q_PROPERTY(VoiceRecentCampaigns *recent READ recent CONSTANT)
    Q_PROPERTY(int recipientCount READ recipientCount NOTIFY recipientsChanged)
    Q_PROPERTY(QString costLine READ costLine NOTIFY recipientsChanged)

public:
    explicit VoiceCallsScreenState(QObject *parent = nullptr);
    ~VoiceCallsScreenState() override;

    bool routeSchedule() const { return m_schedule.routeSchedule(); }
    void setRouteSchedule(bool on);

    RecipientPickerState *recipients() { return &m_picker; }
    RecipientList *recipientList() { return &m_list; }
    VoiceSourceState *source() { return &m_source; }
    VoiceScheduleState *schedule() { return &m_schedule; }
    VoiceSubmitState *submission() { return &m_submit; }
    VoiceRecentCampaigns *recent() { return &m_recent; }
    int recipientCount() const { return m_list.count(); }
    QString costLine() const { return voicecalls::costLine(m_list.count()); }

    Q_INVOKABLE void viewAll();

signals:
    void routeScheduleChanged();
    void recipientsChanged();

private:
    // Declared first: every part below reads it and goes before it.
    VoicePage m_page;
    RecipientList m_list;
    RecipientPickerState m_picker;
    VoiceSourceState m_source;
    VoiceScheduleState m_schedule;
    VoiceSubmitState m_submit;
    VoiceRecentCampaigns m_recent;
};
