/*
 * Builds the rows of the five campaign history lists and picks, by screen name, which list a
 * history page shows. Each builder reads one JSON record and returns a `history::Row` holding an
 * icon, a tone, a title, a subtitle, an optional status and label/value detail pairs.
 * `HistoryScreenState::setScreen` chooses a provider, a row builder and the fixed texts for the
 * name, then hands them to the base page through `configure`, which drives the list from there.
 */
#include "ui/campaigns/history_screens.h"

#include "core/format/format.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"

namespace campaigns {

namespace {
// Reads one member through `history::textOr` and passes the fallback along. This gives a default
// when the key is absent, such as "Email" for a missing subject.
QString key(const QJsonObject &item, const char *name, const QString &fallback = QString())
{
    return history::textOr(item.value(QLatin1String(name)), fallback);
}

// The result is always engaged, even with an empty text, because `key` returns a plain `QString`.
// Only `audioClipRow` passes `std::nullopt` to show no status.
std::optional<QString> statusOf(const QJsonObject &item)
{
    return key(item, "status");
}
} // namespace

history::Row smsHistoryRow(const QJsonObject &item)
{
    const QString to = key(item, "to");
    // When the key is absent the count is "1", so the subtitle reads "1 segment(s) · …" using
    // `history::kSeparator`.
    const QString segments = key(item, "segments", QStringLiteral("1"));
    const QString sent = history::fmtWhen(item.value(QStringLiteral("created_at")));
    const qint64 cost = fmt::wholeNumber(item.value(QStringLiteral("cost_minor")));
    // A count of credits, not money.
    const QString charged = cost < 1 ? QStringLiteral("Free") : QStringLiteral("%1 credit(s)").arg(cost);
    return {QStringLiteral("sms"),
            tone::Positive,
            to,
            segments + QStringLiteral(" segment(s)") + history::kSeparator + sent,
            statusOf(item),
            {{QStringLiteral("Recipient"), to},
             {QStringLiteral("Segments"), segments},
             {QStringLiteral("Charged"), charged},
             {QStringLiteral("Sent"), sent},
             {QStringLiteral("Status"), key(item, "status")}}};
}

history::Row voiceHistoryRow(const QJsonObject &item)
{
    // Only a JSON `true` counts. A string "true" or the number 1 is treated as a text-to-speech
    // call.
    const bool audio = item.value(QStringLiteral("is_audio")) == QJsonValue(true);
    const QString to = key(item, "to");
    const QString placed = history::fmtWhen(item.value(QStringLiteral("created_at")));
    return {audio ? QStringLiteral("music_note") : QStringLiteral("call"),
            tone::Indigo,
            key(item, "title", QStringLiteral("Voice Call")),
            to + history::kSeparator + placed,
            statusOf(item),
            {{QStringLiteral("To"), to},
             {QStringLiteral("Type"), audio ? QStringLiteral("Recorded audio") : QStringLiteral("Text-to-speech")},
             {QStringLiteral("Placed"), placed},
             {QStringLiteral("Status"), key(item, "status")}}};
}

history::Row emailHistoryRow(const QJsonObject &item)
{
    // The subject is read once and used for both the title and the detail row, so both show the
    // same fallback.
    const QString subject = key(item, "subject", QStringLiteral("Email"));
    const QString to = key(item, "to");
    const QString sent = history::fmtWhen(item.value(QStringLiteral("created_at")));
    return {QStringLiteral("alternate_email"),
            tone::Violet,
            subject,
            to + history::kSeparator + sent,
            statusOf(item),
            {{QStringLiteral("To"), to},
             {QStringLiteral("Subject"), subject},
             {QStringLiteral("Sent"), sent},
             {QStringLiteral("Status"), key(item, "status")}}};
}

history::Row scheduledRow(const QJsonObject &item)
{
    const QString channel = key(item, "channel");
    const bool voice = channel == QLatin1String("voice");
    // An e-mail campaign has its own look and name; any other channel reads as bulk SMS.
    const bool email = channel == QLatin1String("email");
    // A voice campaign shows its single number. Any other channel shows a count, where an absent
    // count reads "0 recipients".
    const QString audience = voice ? key(item, "to")
                                   : key(item, "recipients", QStringLiteral("0")) + QStringLiteral(" recipients");
    const QString when = history::fmtWhen(item.value(QStringLiteral("scheduled_at")));
    QString icon = QStringLiteral("sms"), name = QStringLiteral("Bulk SMS");
    tone::Tone look = tone::Positive;
    // For example, channel "whatsapp" matches neither test and keeps the SMS icon, the positive
    // tone and the name "Bulk SMS".
    if (voice)
        icon = QStringLiteral("call"), look = tone::Indigo, name = QStringLiteral("Voice call");
    else if (email)
        icon = QStringLiteral("alternate_email"), look = tone::Violet, name = QStringLiteral("Bulk Email");
    return {icon,
            look,
            key(item, "title", QStringLiteral("Campaign")),
            audience + history::kSeparator + when,
            statusOf(item),
            {{QStringLiteral("Channel"), name},
             {voice ? QStringLiteral("Recipient") : QStringLiteral("Recipients"), audience},
             {QStringLiteral("Scheduled for"), when},
             {QStringLiteral("Status"), key(item, "status")}}};
}

history::Row audioClipRow(const QJsonObject &item)
{
    // The source falls back to "audio". Only the exact text "recorded" gets the microphone icon,
    // and every other source gets the music note.
    const QString source = key(item, "source", QStringLiteral("audio"));
    const QString duration = history::fmtDuration(item.value(QStringLiteral("duration_sec")));
    return {source == QLatin1String("recorded") ? QStringLiteral("mic") : QStringLiteral("music_note"),
            tone::Magenta,
            key(item, "name", QStringLiteral("Audio clip")),
            source + history::kSeparator + duration,
            std::nullopt,
            {{QStringLiteral("Source"), source},
             {QStringLiteral("Duration"), duration},
             {QStringLiteral("Size"), history::_fmtSize(item.value(QStringLiteral("size_bytes")))},
             {QStringLiteral("Added"), history::fmtWhen(item.value(QStringLiteral("created_at")))}}};
}

} // namespace campaigns

// Repeats of the same name are ignored. With no scope, `m_screen` is not stored either, so the
// same name set later is still processed. A name outside the five leaves `c` as a default
// `Config`, and that is what `configure` receives.
void HistoryScreenState::setScreen(const QString &screen)
{
    if (screen == m_screen || !scope())
        return;
    m_screen = screen;
    DataProviders *p = scope()->providers();
    Config c;
    if (screen == QLatin1String("SmsHistoryScreen"))
        c = {QStringLiteral("SMS History"), QStringLiteral("Sent messages & delivery"), p->smsHistoryProvider(),
             campaigns::smsHistoryRow, QStringLiteral("No SMS sent yet"), QStringLiteral("sms")};
    else if (screen == QLatin1String("VoiceHistoryScreen"))
        c = {QStringLiteral("Voice History"), QStringLiteral("Calls & voice campaigns"), p->voiceHistoryProvider(),
             campaigns::voiceHistoryRow, QStringLiteral("No voice calls yet"), QStringLiteral("call")};
    else if (screen == QLatin1String("EmailHistoryScreen"))
        c = {QStringLiteral("Email History"), QStringLiteral("Sent email campaigns"), p->emailHistoryProvider(),
             campaigns::emailHistoryRow, QStringLiteral("No emails sent yet"), QStringLiteral("alternate_email")};
    else if (screen == QLatin1String("ScheduledScreen"))
        c = {QStringLiteral("Scheduled"), QStringLiteral("Upcoming voice & SMS campaigns"), p->scheduledProvider(),
             campaigns::scheduledRow, QStringLiteral("No scheduled campaigns yet"), QStringLiteral("schedule")};
    else if (screen == QLatin1String("AudioLibraryScreen"))
        c = {QStringLiteral("Audio Library"), QStringLiteral("Recorded & uploaded clips"), p->audioClipsProvider(),
             campaigns::audioClipRow, QStringLiteral("No audio clips yet"), QStringLiteral("library_music")};
    // The base page takes ownership of the chosen provider, builder and texts from here on.
    configure(std::move(c));
}
