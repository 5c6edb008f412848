/*
 * Holds the fixed voice catalogue and helpers that turn a saved message's keys into display text.
 * The catalogue is a function-local static built on first use, so every caller shares one list and
 * one order.
 */
#include "widgets/tts_picker/tts_voices.h"

const QList<VoiceOption> &ttsVoices()
{
    static const QList<VoiceOption> voices{
        {QStringLiteral("Telnyx.NaturalHD.andersen_johan"), QStringLiteral("Johan · Natural HD")},
        {QStringLiteral("AWS.Polly.Amy-Neural"), QStringLiteral("Amy · Polly Neural")},
        {QStringLiteral("AWS.Polly.Matthew-Neural"), QStringLiteral("Matthew · Polly Neural")},
        {QStringLiteral("Azure.en-US-JennyNeural"), QStringLiteral("Jenny · Azure")},
    };
    return voices;
}

QString ttsVoiceLabel(const QString &id)
{
    for (const VoiceOption &v : ttsVoices())
        if (v.id == id)
            return v.label;
    // An unknown or empty id gets the first row's label; first() relies on the list above never
    // being empty.
    return ttsVoices().first().label;
}

QString ttsVoiceShortLabel(const QString &id)
{
    const QString label = ttsVoiceLabel(id);
    const qsizetype cut = label.indexOf(QStringLiteral(" · "));
    // "Amy · Polly Neural" has " · " at index 3, which cuts it to "Amy"; a label without the
    // separator comes back whole.
    return cut < 0 ? label : label.left(cut);
}

namespace tts {

bool isAudio(const QJsonObject &message)
{
    const QJsonValue v = message.value(QStringLiteral("is_audio"));
    return v.isBool() && v.toBool();
}

QString textOf(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    // Numbers and booleans go through QVariant, so 12 becomes "12".
    return value.isString() ? value.toString() : value.toVariant().toString();
}

QString insertPicked(const QString &field, const QJsonObject &message, const QString &separator)
{
    const QString picked = textOf(message.value(QStringLiteral("text")));
    const QString current = field.trimmed();
    // A field of "  Hi " with separator " " and text "there" gives "Hi there"; a field of only
    // spaces gives "there".
    return current.isEmpty() ? picked : current + separator + picked;
}

} // namespace tts
