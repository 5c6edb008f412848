#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QCoroTask>
#include <optional>

class RecipientPickerState;
class VoicePage;
class VoiceScheduleState;
class VoiceSourceState;

// "Call Now" / "Schedule Voice Call": checks the form, places or schedules the calls (following a
// single call in the live call view) and reports the outcome in the status banner.
class VoiceSubmitState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of VoiceCallsScreenState")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString banner READ banner NOTIFY bannerChanged)
    Q_PROPERTY(bool bannerOk READ bannerOk NOTIFY bannerChanged)

public:
    // What the submit reads; all live as long as the composer.
    struct Form
    {
        const VoicePage *page;
        RecipientPickerState *recipients;
        VoiceSourceState *source;
        VoiceScheduleState *schedule;
    };
    // A banner to show (nothing: no banner) and its look.
    struct Outcome
    {
        std::optional<QString> banner;
        bool ok = false;
    };

    VoiceSubmitState(Form form, QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString banner() const { return m_banner.value_or(QString()); }
    bool hasBanner() const { return m_banner.has_value(); }
    bool bannerOk() const { return m_bannerOk; }

    Q_INVOKABLE void submit();
    QCoro::Task<> submitAsync();

    // The banner of a reply: POST /voice/schedule, POST /voice/call without a call to follow.
    static Outcome scheduled(const QJsonObject &reply, qsizetype phones, const QDateTime &at);
    static Outcome placed(const QJsonObject &reply);
    // A failed request's banner from its body.
    static Outcome refused(const QJsonValue &body);

signals:
    void busyChanged();
    void bannerChanged();

private:
    // The first thing that stops the submit, in the order the user is told.
    std::optional<QString> problem(const QStringList &phones) const;
    QCoro::Task<Outcome> call(QStringList phones);
    QCoro::Task<> submitSteps();
    void setBusy(bool on);
    void setOutcome(Outcome outcome);

    Form m_form;
    bool m_busy = false;
    std::optional<QString> m_banner;
    bool m_bannerOk = false;
};
