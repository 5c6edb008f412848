#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QCoroTask>
#include <functional>
#include <optional>

class VoicePage;

// "3. Schedule & Call Settings": scheduled mode and its moment, recording, the repeat choice and
// the caller ID, as the grid, the summary's "Schedule" row and the submit button show them.
class VoiceScheduleState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of VoiceCallsScreenState")
    // The route's `schedule` query, read at first use.
    Q_PROPERTY(bool routeSchedule READ routeSchedule WRITE setRouteSchedule NOTIFY scheduleChanged)
    Q_PROPERTY(bool scheduled READ scheduled NOTIFY scheduleChanged)
    // "Send now" / "Mar 5", "Immediate" / "3:07 PM", and the summary's "Send now" / long form.
    Q_PROPERTY(QString dateText READ dateText NOTIFY scheduleChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY scheduleChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY scheduleChanged)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY scheduleChanged)
    Q_PROPERTY(bool record READ record WRITE setRecord NOTIFY recordChanged)
    Q_PROPERTY(QString frequency READ frequency WRITE setFrequency NOTIFY frequencyChanged)
    Q_PROPERTY(QString callerId READ callerId NOTIFY callerIdChanged)
    // "Configured" or "Caller ID, recording…".
    Q_PROPERTY(QString settingsText READ settingsText NOTIFY settingsChanged)
    Q_PROPERTY(QString timezone READ timezone CONSTANT)

public:
    explicit VoiceScheduleState(const VoicePage *page, QObject *parent = nullptr);

    bool routeSchedule() const { return m_routeSchedule; }
    void setRouteSchedule(bool on);
    bool scheduled() const { return m_scheduleOn || m_routeSchedule; }
    std::optional<QDateTime> scheduledAt() const { return m_scheduledAt; }
    QString dateText() const;
    QString timeText() const;
    QString summary() const;
    QString submitLabel() const;
    bool record() const { return m_record; }
    void setRecord(bool on);
    QString frequency() const { return m_frequency; }
    void setFrequency(const QString &f);
    QString callerId() const;
    QString settingsText() const;
    QString timezone() const;

    // What the submit checks last.
    std::optional<QString> problem() const;

    Q_INVOKABLE void pickDateTime();
    Q_INVOKABLE void openCallSettings();
    Q_INVOKABLE void pickFrequency();
    // From the call-settings sheet: verify the caller ID.
    Q_INVOKABLE void goSettings();
    QCoro::Task<> pickDateTimeAsync();
    QCoro::Task<> callSettingsAsync();
    QCoro::Task<> pickFrequencyAsync();

    // Tests: the current time as the composer reads it.
    static void setClock(std::function<QDateTime()> clock);

signals:
    void scheduleChanged();
    void recordChanged();
    void frequencyChanged();
    void callerIdChanged();
    void settingsChanged();

private:
    static QDateTime now();

    const VoicePage *m_page;
    bool m_routeSchedule = false;
    bool m_scheduleOn = false;
    std::optional<QDateTime> m_scheduledAt;
    bool m_record = false;
    QString m_frequency = QStringLiteral("One-time");
};
