#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// The fixed text-to-speech voice catalogue; the first row is every voice selector's default.
struct VoiceOption
{
    QString id;    // sent to the server
    QString label; // "<voice> · <engine>"
};

const QList<VoiceOption> &ttsVoices();
// The label of the row with this id; the first row's label for any other id.
QString ttsVoiceLabel(const QString &id);
// The label up to its first " · ": the short form on pills ("Johan").
QString ttsVoiceShortLabel(const QString &id);

// Reading a saved message (TtsMessage) key by key.
namespace tts {
// Only the JSON boolean true marks a saved audio clip.
bool isAudio(const QJsonObject &message);
// A value as text, "" when absent or null.
QString textOf(const QJsonValue &value);
// What a composer's message field becomes when a saved message is inserted: the trimmed field,
// `separator` and the message's text; the message's text alone when the field is blank.
QString insertPicked(const QString &field, const QJsonObject &message, const QString &separator);
inline const QString kSmsSeparator = QStringLiteral(" ");
inline const QString kEmailSeparator = QStringLiteral("\n\n");
} // namespace tts
