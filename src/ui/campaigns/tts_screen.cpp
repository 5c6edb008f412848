/*
 * Backs the text-to-speech messages screen: the list comes from the messages provider, and an
 * editor form holds a name, a text, a voice and the optional id of the message being edited.
 * edit() loads a listed message into the form, and save() updates that message when an id is set
 * or creates a new one otherwise. remove() deletes a message by the id read from the list. The
 * provider is invalidated after a successful write so the list reloads, but save() does that and
 * resets the form only if the screen is still shown once the server answers.
 */
#include "ui/campaigns/tts_screen.h"

#include "core/detached.h"
#include "core/feedback.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/providers/list_phase.h"
#include "core/router/router.h"
#include "widgets/tts_picker/tts_voices.h"

// The voice starts as the first catalogue entry, so the catalogue must not be empty. Without a
// scope the object stays inert: there is no provider, listPhase reads Loading and shown() is
// false.
TtsScreenState::TtsScreenState(QObject *parent)
    : QObject(parent), m_scope(ProviderScope::current()), m_voice(ttsVoices().first().id)
{
    if (!m_scope)
        return;
    // The route path is captured once so shown() can later tell whether this same page is still
    // current.
    m_path = m_scope->router()->path();
    m_provider = m_scope->providers()->ttsMessagesProvider();
    // Provider changes are relayed as listChanged, which refreshes both listPhase and tiles.
    connect(m_provider, &AsyncProviderBase::changed, this, &TtsScreenState::listChanged);
    m_watch = m_provider->watch();
}

TtsScreenState::~TtsScreenState()
{
    // The watch is released first, while every other member is still intact.
    m_watch.reset();
}

bool TtsScreenState::shown() const
{
    // Every follow-up that runs after an await checks this before touching the UI.
    return m_scope && RoutePage(m_scope->router(), m_path).current();
}

void TtsScreenState::setName(const QString &name)
{
    // An equal value returns without emitting, so a two-way QML binding does not loop.
    if (name == m_name)
        return;
    m_name = name;
    emit formChanged();
}

void TtsScreenState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit formChanged();
}

// This is a linear search by id. It returns -1 when m_voice holds a voice the catalogue lacks, for
// example one kept by edit() from a stored message.
int TtsScreenState::voiceIndex() const
{
    const auto &voices = ttsVoices();
    for (qsizetype i = 0; i < voices.size(); ++i)
        if (voices.at(i).id == m_voice)
            return int(i);
    return -1;
}

void TtsScreenState::setVoiceIndex(int index)
{
    const auto &voices = ttsVoices();
    // Rows out of range and the voice already selected are ignored, so a -1 written back by the
    // view leaves an unknown voice untouched.
    if (index < 0 || index >= voices.size() || voices.at(index).id == m_voice)
        return;
    m_voice = voices.at(index).id;
    emit formChanged();
}

listphase::Phase TtsScreenState::listPhase() const
{
    return m_provider ? listphase::of(*m_provider) : listphase::Loading;
}

QJsonObject TtsScreenState::messageAt(int index) const
{
    // The phase and the bounds are both checked. An entry that is not an object yields an empty
    // object, so it still produces a tile instead of shifting the indexes.
    if (listPhase() != listphase::List || index < 0 || index >= m_provider->value()->size())
        return {};
    const QJsonValue v = m_provider->value()->at(index);
    return v.isObject() ? v.toObject() : QJsonObject{};
}

QVariantList TtsScreenState::tiles() const
{
    QVariantList out;
    if (listPhase() != listphase::List)
        return out;
    // There is one tile per array entry, in array order, so the view's index is the same index
    // that edit() and remove() expect.
    for (qsizetype i = 0; i < m_provider->value()->size(); ++i) {
        const QJsonObject m = messageAt(int(i));
        // Audio items get the same tile, voice pill included.
        out << QVariantMap{{QStringLiteral("name"), tts::textOf(m.value(QStringLiteral("name")))},
                           {QStringLiteral("text"), tts::textOf(m.value(QStringLiteral("text")))},
                           {QStringLiteral("voiceLabel"), ttsVoiceShortLabel(tts::textOf(m.value(QStringLiteral("voice"))))}};
    }
    return out;
}

void TtsScreenState::edit(int index)
{
    if (listPhase() != listphase::List || index < 0 || index >= m_provider->value()->size())
        return;
    const QJsonObject m = messageAt(index);
    // The id is kept as a raw JSON value and is sent back unchanged by an update and compared as
    // it is in removeSteps.
    m_editingId = m.value(QStringLiteral("id"));
    m_name = tts::textOf(m.value(QStringLiteral("name")));
    m_text = tts::textOf(m.value(QStringLiteral("text")));
    const QJsonValue voice = m.value(QStringLiteral("voice"));
    // An absent voice opens with the default one; an unknown one is kept and sent back as it is.
    m_voice = voice.isUndefined() || voice.isNull() ? ttsVoices().first().id : tts::textOf(voice);
    emit formChanged();
}

void TtsScreenState::cancelEdit()
{
    // The voice is kept. The text becomes empty here, while a successful save resets it to
    // kDefaultText instead.
    m_editingId.reset();
    m_name.clear();
    m_text.clear();
    emit formChanged();
}

void TtsScreenState::setSaving(bool on)
{
    if (on == m_saving)
        return;
    m_saving = on;
    emit savingChanged();
}

void TtsScreenState::save()
{
    // The returned task is discarded; callers that need to know when the save is finished use
    // saveAsync.
    saveAsync();
}

QCoro::Task<> TtsScreenState::saveAsync()
{
    // The busy pair drives `saving` for the length of the run. The failure snack appears only
    // while the screen is current, so a save that fails after the user left stays silent.
    return Detached(lcCampaigns(), "save", this)
        .busy(&TtsScreenState::saving, &TtsScreenState::setSaving)
        .on(RoutePage(m_scope ? m_scope->router() : nullptr, QStringLiteral("/tts")))
        .fails([this](const ApiError *) {
            if (shown())
                m_scope->feedback()->snack(QStringLiteral("Save failed."));
        })
        .task(&TtsScreenState::saveSteps);
}

QCoro::Task<> TtsScreenState::saveSteps()
{
    if (!m_scope)
        co_return;
    QPointer<TtsScreenState> self(this);
    // The trimmed copies are what gets sent. A name of only spaces counts as empty, so it produces
    // the hint snack and no request.
    const QString name = m_name.trimmed();
    const QString text = m_text.trimmed();
    if (name.isEmpty() || text.isEmpty()) {
        m_scope->feedback()->snack(QStringLiteral("Give the message a name and some text."));
        co_return;
    }
    SessionNotifier *session = m_scope->session();
    // A set id means an update of that message; no id means a create. An unknown voice is sent
    // exactly as it is stored.
    const std::optional<QJsonValue> editingId = m_editingId;
    if (editingId) {
        auto update = session->updateTts(*editingId, name, text, m_voice);
        co_await std::move(update);
    } else {
        auto create = session->saveTts(name, text, m_voice);
        co_await std::move(create);
    }
    // The object may have been destroyed during the await. If the user left the page, the form
    // keeps its contents and the list is not invalidated here.
    if (!self || !self->shown())
        co_return;
    // After success the form goes back to create mode with an empty name and the default text,
    // keeping the voice. The invalidation then makes the list refetch so the saved message shows
    // up.
    m_name.clear();
    m_text = kDefaultText;
    m_editingId.reset();
    emit formChanged();
    m_provider->invalidate();
}

void TtsScreenState::remove(int index)
{
    removeAsync(index);
}

QCoro::Task<> TtsScreenState::removeAsync(int index)
{
    // A failure is silent; the list stays as it is.
    return Detached(lcCampaigns(), "remove", this).task(&TtsScreenState::removeSteps, index);
}

QCoro::Task<> TtsScreenState::removeSteps(int index)
{
    // The index is checked against the list as it is when the step runs, not when the tap
    // happened.
    if (!m_scope || listPhase() != listphase::List || index < 0 || index >= m_provider->value()->size())
        co_return;
    QPointer<TtsScreenState> self(this);
    // The id is read before the await because the list may change while the request runs.
    const QJsonValue id = messageAt(index).value(QStringLiteral("id"));
    // The scope is guarded on its own so the list still reloads when this screen object is gone
    // but the scope remains.
    QPointer<ProviderScope> scope(m_scope);
    auto request = m_scope->session()->deleteTts(id);
    co_await std::move(request);
    if (scope)
        scope->providers()->ttsMessagesProvider()->invalidate();
    // The message being edited is gone: the editor goes back to creating, keeping its texts, so
    // a later "Update" cannot ask for a message that no longer exists.
    if (self && self->m_editingId && *self->m_editingId == id) {
        self->m_editingId.reset();
        emit self->formChanged();
    }
}
