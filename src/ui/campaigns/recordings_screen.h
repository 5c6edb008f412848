#pragma once

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"
#include "core/theme/tone.h"
#include "ui/campaigns/card_list.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <QCoroTask>

class ProviderScope;

// The rules of the call recordings screen, free of any view.
namespace recordings {
struct Pill
{
    QString label;
    tone::Tone tone;
};
// "Transcribed", "Transcribing…", "Failed" or "No transcript" for a transcription status.
Pill transcriptionPill(const QJsonValue &status);
// The duration as minutes and seconds, each at least two digits: 65 -> "01:05". A value that is
// absent, negative, not a number or out of range counts as 0.
QString clock(const QJsonValue &durationSec);
// "3/5" in local time; "" when absent or unreadable.
QString shortDate(const QJsonValue &createdAt);
// One card: {id, title, duration, date, pill, pillTone}.
QVariantMap card(const QJsonObject &item);
} // namespace recordings

// "/recordings": the recordings list, pull-to-refresh and the detail sheet.
class RecordingsScreenState : public CardListState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RecordingsScreenState(QObject *parent = nullptr);

    // Opens the detail sheet of card `index` (for its record's id, whatever it holds).
    Q_INVOKABLE void openDetail(int index);
    QCoro::Task<> openDetailAsync(int index);
};

// The detail sheet of one recording: it watches the auto-disposed detail provider of its id
// while it lives, so closing drops the detail and opening again fetches it again.
class RecordingDetailState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant recordingId READ recordingId WRITE setRecordingId NOTIFY recordingIdChanged)
    Q_PROPERTY(listphase::Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(bool playable READ playable NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QStringList actionItems READ actionItems NOTIFY changed)
    Q_PROPERTY(QString transcript READ transcript NOTIFY changed)

public:
    explicit RecordingDetailState(QObject *parent = nullptr);
    ~RecordingDetailState() override;

    QVariant recordingId() const { return m_id; }
    void setRecordingId(const QVariant &id);

    listphase::Phase phase() const;
    bool playable() const;
    QString summary() const;
    QStringList actionItems() const;
    QString transcript() const;

    // The desktop form has no playback: the Play button ends without effect.
    Q_INVOKABLE void play() {}

signals:
    void recordingIdChanged();
    void changed();

private:
    QJsonObject detail() const;

    QPointer<ProviderScope> m_scope;
    QVariant m_id;
    QPointer<AsyncProvider<QJsonObject>> m_provider;
    AsyncProviderBase::Watch m_watch;
    QMetaObject::Connection m_connection;
};
