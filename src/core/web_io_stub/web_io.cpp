/*
 * Each browser hook ignores its arguments and finishes with an empty optional or nothing, so
 * awaiting callers carry on at once with no effect.
 */
#include "core/web_io_stub/web_io.h"

namespace webio {

QCoro::Task<std::optional<RecordedClip>> stopAudioRecording()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<PickedFile>> pickAudioFile()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<PickedFile>> pickImageFile()
{
    co_return std::nullopt;
}

QCoro::Task<> playAudioUrl(QString)
{
    co_return;
}

QCoro::Task<> speakPreview(QString, QString)
{
    co_return;
}

QCoro::Task<> openUrl(QString)
{
    co_return;
}

QCoro::Task<> saveBytes(QString, QByteArray)
{
    co_return;
}

} // namespace webio
