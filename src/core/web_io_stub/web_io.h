#pragma once

#include <QByteArray>
#include <QString>
#include <QCoroTask>
#include <optional>

// The browser facilities (microphone, file picker, audio playback, speech preview, new tab,
// file download). The desktop form has none of them: every hook completes at once and
// yields nothing, so its caller ends without effect.
namespace webio {

// A finished microphone recording; never produced here.
struct RecordedClip
{
    QByteArray bytes;
    QString mimeType;
};

// A file the user picked; never produced here.
struct PickedFile
{
    QString name;
    QByteArray bytes;
};

QCoro::Task<std::optional<RecordedClip>> stopAudioRecording(); // no clip
QCoro::Task<std::optional<PickedFile>> pickAudioFile();         // no file
QCoro::Task<std::optional<PickedFile>> pickImageFile();         // no file
QCoro::Task<> playAudioUrl(QString url);                        // plays nothing
QCoro::Task<> speakPreview(QString text, QString voice);        // says nothing
QCoro::Task<> openUrl(QString url);                             // opens nothing
QCoro::Task<> saveBytes(QString fileName, QByteArray bytes);    // writes nothing

} // namespace webio
