/*
 * Holds what the voice call plays: either text spoken by a chosen voice, or an audio clip URL,
 * switched by the source tab. setTab sets m_speak and emits the signals that body() and summary()
 * depend on; clipEdited does the same after clip fields change. Choosing the saved tab starts a
 * detached library pick that either fills the clip fields and moves to the recorded tab, or fills
 * speech and voice and moves to the speech tab. The AI draft runs in two stages: draftAsync asks
 * for a prompt, then a busy-tracked task runs draftSteps, which replaces the speech. The submit
 * reads problem(), message() and clip().
 */
#include "ui/campaigns/voice_source.h"

#include "core/detached.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/sheets.h"
#include "ui/campaigns/campaign_support.h"
#include "ui/campaigns/voice_page.h"
#include "widgets/tts_picker/tts_library.h"
#include "widgets/tts_picker/tts_voices.h"

#include <QPointer>

VoiceSourceState::VoiceSourceState(const VoicePage *page, QObject *parent) : QObject(parent), m_page(page) {}

VoiceSourceState::Body VoiceSourceState::body() const
{
    // The speech body shows whenever speaking is on or the speech tab is current. Otherwise a clip
    // body shows only if a clip URL is held, so the import tab with no clip gives NoBody.
    if (m_speak || m_tab == SpeechTab)
        return SpeechBody;
    return m_clipUrl ? ClipBody : NoBody;
}

QString VoiceSourceState::summary() const
{
    // The summary follows m_speak and m_audioUrl, not the tab.
    if (m_speak)
        return QStringLiteral("Text-to-Speech");
    return m_audioUrl ? QStringLiteral("Recorded Audio") : QStringLiteral("Not set");
}

// The checks run in this order. With speech off, an audio URL is required. With speech on, the
// text must hold more than whitespace, so "   " fails.
std::optional<QString> VoiceSourceState::problem() const
{
    if (!m_speak && !m_audioUrl)
        return QStringLiteral("Record or import an audio clip first.");
    if (m_speak && m_speech.trimmed().isEmpty())
        return QStringLiteral("Enter what the call should say.");
    return std::nullopt;
}

void VoiceSourceState::setSpeech(const QString &s)
{
    // Writing the same text emits nothing.
    if (s == m_speech)
        return;
    m_speech = s;
    emit speechChanged();
}

void VoiceSourceState::setVoice(const QString &v)
{
    if (v == m_voice)
        return;
    m_voice = v;
    emit voiceChanged();
}

int VoiceSourceState::voiceIndex() const
{
    // Linear search by id. It returns -1 when the current voice, for example one set from a saved
    // message, is not in the list.
    const auto &list = ttsVoices();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id == m_voice)
            return int(i);
    return -1;
}

QVariantList VoiceSourceState::voices() const
{
    QVariantList out;
    // Each voice becomes a map with "id" and "label" keys for QML.
    for (const auto &v : ttsVoices())
        out << QVariantMap{{QStringLiteral("id"), v.id}, {QStringLiteral("label"), v.label}};
    return out;
}

void VoiceSourceState::setTab(int tab)
{
    // There is no equality check, so all three signals fire even when the tab is unchanged.
    // Speaking is on only for SpeechTab.
    m_tab = tab;
    m_speak = tab == SpeechTab;
    emit sourceChanged();
    emit bodyChanged();
    emit summaryChanged();
}

// body() and summary() read the clip fields, so their signals fire together with clipChanged.
void VoiceSourceState::clipEdited()
{
    emit clipChanged();
    emit bodyChanged();
    emit summaryChanged();
}

void VoiceSourceState::selectSource(Tab tab)
{
    // Values outside the enum, which QML can pass as plain ints, are dropped before anything
    // changes.
    if (tab < RecordedTab || tab > SavedTab)
        return;
    // The tab switches before the side effect below, so the recorded tab shows even though nothing
    // records.
    setTab(tab);
    switch (tab) {
    case RecordedTab:
        // The desktop has no microphone hook: recording never starts.
        m_page->snack(QStringLiteral("Recording needs microphone access in a supported browser."));
        break;
    case SavedTab:
        Detached(lcCampaigns(), "voice: saved message", this).start(&VoiceSourceState::pickFromLibrary);
        break;
    default:
        break; // importing audio: the file hook hands back nothing here
    }
}

QCoro::Task<> VoiceSourceState::pickFromLibrary()
{
    // The object and the scope can go away while the sheet is open. After the await, only self and
    // the page being shown are checked again.
    QPointer<VoiceSourceState> self(this);
    QPointer<ProviderScope> scope(m_page->scope());
    if (!scope)
        co_return;
    auto picking = showTtsLibrary(scope->sheets());
    const std::optional<QJsonObject> message = co_await std::move(picking);
    // A dismissed sheet yields nothing, and the source stays as it was.
    if (!message || !self || !m_page->shown())
        co_return;
    const QJsonValue isAudio = message->value(QStringLiteral("is_audio"));
    const QString url = campaigns::text(message->value(QStringLiteral("audio_url")));
    // The message counts as audio only when is_audio is a JSON true and audio_url is non-empty.
    // Anything else, including is_audio true with no URL, is taken as speech.
    if (isAudio.isBool() && isAudio.toBool() && !url.isEmpty()) {
        // Both URLs get the same value. clipReady and clip() read m_audioUrl, while body() reads
        // m_clipUrl.
        m_audioUrl = url;
        m_clipUrl = url;
        const QJsonValue name = message->value(QStringLiteral("name"));
        // A missing or null name falls back to "Saved clip".
        m_clipName = name.isUndefined() || name.isNull() ? QStringLiteral("Saved clip") : campaigns::text(name);
        emit clipChanged();
        setTab(RecordedTab);
        co_return;
    }
    // The speech is always replaced, even with empty text. The voice is replaced only when the
    // message carries a non-null one.
    setSpeech(campaigns::text(message->value(QStringLiteral("text"))));
    const QJsonValue voice = message->value(QStringLiteral("voice"));
    if (!voice.isUndefined() && !voice.isNull())
        setVoice(campaigns::text(voice));
    setTab(SpeechTab);
}

void VoiceSourceState::clearAudio()
{
    // With all three cleared, body() drops to NoBody unless the speech tab is current, and
    // summary() reads "Not set".
    m_audioUrl.reset();
    m_clipUrl.reset();
    m_clipName.reset();
    clipEdited();
}

void VoiceSourceState::changeClip()
{
    // The change goes through the recorded tab, which only shows the microphone snack.
    clearAudio();
    selectSource(RecordedTab);
}

void VoiceSourceState::setDrafting(bool on)
{
    if (m_drafting == on)
        return;
    m_drafting = on;
    emit draftingChanged();
}

void VoiceSourceState::draftWithAi()
{
    // notWhile refuses a new start while a draft is running. draftAsync also checks m_drafting
    // itself.
    Detached(lcCampaigns(), "voice: AI draft", this).notWhile(&VoiceSourceState::drafting).start(&VoiceSourceState::draftAsync);
}

QCoro::Task<> VoiceSourceState::draftAsync()
{
    QPointer<VoiceSourceState> self(this);
    QPointer<ProviderScope> scope(m_page->scope());
    if (m_drafting || !scope)
        co_return;
    const QVariant answer =
        co_await scope->sheets()->show(Sheets::Sheet::VoiceDraft);
    // A dismissed sheet or a blank answer trims to empty and stops here.
    const QString prompt = answer.toString().trimmed();
    if (prompt.isEmpty() || !self || !scope || !m_page->shown())
        co_return;
    // Busy only once the prompt is given; any failure reads as a failed draft.
    auto draft = Detached(lcCampaigns(), "voice: AI draft", this)
                     .repeatable() // the press was the one that opened the prompt
                     .busy(&VoiceSourceState::drafting, &VoiceSourceState::setDrafting)
                     .on(m_page->route())
                     .fails([this](const ApiError *) { m_page->snack(QStringLiteral("AI draft failed. Check the OpenAI key.")); })
                     .task(&VoiceSourceState::draftSteps, prompt);
    // The outer task ends only when the draft task does.
    co_await std::move(draft);
}

QCoro::Task<> VoiceSourceState::draftSteps(QString prompt)
{
    QPointer<VoiceSourceState> self(this);
    QPointer<ProviderScope> scope(m_page->scope());
    if (!scope)
        co_return;
    // The result arrives through setSpeech, so speechChanged fires for the editor.
    const QString text = co_await scope->session()->aiDraftSms(prompt, QStringLiteral("natural"));
    if (self && m_page->shown() && !text.isEmpty())
        setSpeech(text); // an empty draft leaves the speech as it was
}
