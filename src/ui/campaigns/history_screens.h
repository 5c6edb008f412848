#pragma once

#include "widgets/history_kit/history_kit.h"

#include <QQmlEngine>

// The rows of the five history screens, one builder per list.
namespace campaigns {
history::Row smsHistoryRow(const QJsonObject &item);
history::Row voiceHistoryRow(const QJsonObject &item);
history::Row emailHistoryRow(const QJsonObject &item);
history::Row scheduledRow(const QJsonObject &item);
history::Row audioClipRow(const QJsonObject &item);
} // namespace campaigns

// One of the five history screens, chosen by its route's screen name:
// "SmsHistoryScreen", "VoiceHistoryScreen", "EmailHistoryScreen", "ScheduledScreen", "AudioLibraryScreen".
class HistoryScreenState : public HistoryPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString screen READ screen WRITE setScreen NOTIFY configured)

public:
    explicit HistoryScreenState(QObject *parent = nullptr) : HistoryPageState(parent) {}

    QString screen() const { return m_screen; }
    void setScreen(const QString &screen);

private:
    QString m_screen;
};
