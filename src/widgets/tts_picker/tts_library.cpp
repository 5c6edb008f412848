/*
 * Backs the saved-message library sheet. showTtsLibrary opens the sheet and turns its QML answer
 * into a JSON object. TtsCatalogue hands the fixed voice list and the insert rule to QML.
 * TtsLibrarySheetState holds the loaded messages, the new-message form and the busy flags. Each
 * network action is a public method that wraps a private coroutine of steps in a Detached runner,
 * which also carries the failure handler for load and save. After each await, the steps check the
 * state object and its ProviderScope through QPointer, because either may be destroyed while the
 * request is in flight.
 */
#include "widgets/tts_picker/tts_library.h"

#include "core/feedback.h"
#include "core/log.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/sheets.h"
#include "widgets/tts_picker/tts_voices.h"

#include <QJSValue>
#include <QPointer>

QCoro::Task<std::optional<QJsonObject>> showTtsLibrary(Sheets *sheets)
{
    if (!sheets)
        sheets = ProviderScope::current()->sheets();
    QVariant answer = co_await sheets->show(Sheets::Sheet::TtsLibrary);
    // A QML sheet may answer with a QJSValue wrapping its object; unwrapping it first lets the map
    // check below see a QVariantMap.
    if (answer.canConvert<QJSValue>())
        answer = answer.value<QJSValue>().toVariant();
    // Any answer that is not a map ends as nullopt, which the caller reads as no choice.
    if (answer.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    co_return QJsonObject::fromVariantMap(answer.toMap());
}

QVariantList TtsCatalogue::voices() const
{
    QVariantList out;
    // Rows keep catalogue order, so an index into this list is the same index setVoiceIndex takes.
    for (const VoiceOption &v : ttsVoices())
        out << QVariantMap{{QStringLiteral("id"), v.id}, {QStringLiteral("label"), v.label}};
    return out;
}

QString TtsCatalogue::label(const QString &id) const
{
    return ttsVoiceLabel(id);
}

QString TtsCatalogue::shortLabel(const QString &id) const
{
    return ttsVoiceShortLabel(id);
}

QString TtsCatalogue::insertPicked(const QString &field, const QVariant &message, const QString &separator) const
{
    QVariant m = message;
    // The message is unwrapped the same way as a sheet answer. A value that is not a map becomes
    // an empty object with text "", so field "Hi" with separator " " comes back as "Hi ".
    if (m.canConvert<QJSValue>())
        m = m.value<QJSValue>().toVariant();
    return tts::insertPicked(field, QJsonObject::fromVariantMap(m.toMap()), separator);
}

TtsLibrarySheetState::TtsLibrarySheetState(QObject *parent) : QObject(parent), m_scope(ProviderScope::current()) {}

QVariantList TtsLibrarySheetState::rows() const
{
    QVariantList out;
    for (const QJsonValue &v : m_items) {
        const QJsonObject m = v.toObject();
        // An audio row has no text to show, so it gets a fixed subtitle and pill. A text row's
        // pill is the voice's short label, which falls back to the first voice's for an unknown or
        // missing id.
        const bool audio = tts::isAudio(m);
        out << QVariantMap{
            {QStringLiteral("name"), tts::textOf(m.value(QStringLiteral("name")))},
            {QStringLiteral("subtitle"), audio ? QStringLiteral("Recorded voice clip") : tts::textOf(m.value(QStringLiteral("text")))},
            {QStringLiteral("audio"), audio},
            {QStringLiteral("pill"), audio ? QStringLiteral("Audio") : ttsVoiceShortLabel(tts::textOf(m.value(QStringLiteral("voice"))))},
        };
    }
    return out;
}

void TtsLibrarySheetState::setCreating(bool on)
{
    if (m_creating != on) {
        m_creating = on;
        emit creatingChanged();
    }
}

void TtsLibrarySheetState::setName(const QString &v)
{
    if (m_name != v) {
        m_name = v;
        emit formChanged();
    }
}

void TtsLibrarySheetState::setText(const QString &v)
{
    if (m_text != v) {
        m_text = v;
        emit formChanged();
    }
}

void TtsLibrarySheetState::setVoiceIndex(int i)
{
    // Out-of-range indexes are ignored, so voice() can index ttsVoices() without a bounds check.
    if (i >= 0 && i < ttsVoices().size() && i != m_voiceIndex) {
        m_voiceIndex = i;
        emit formChanged();
    }
}

QString TtsLibrarySheetState::voice() const
{
    return ttsVoices().at(m_voiceIndex).id;
}

void TtsLibrarySheetState::setLoading(bool on)
{
    if (m_loading != on) {
        m_loading = on;
        emit loadingChanged();
    }
}

void TtsLibrarySheetState::setSaving(bool on)
{
    if (m_saving != on) {
        m_saving = on;
        emit savingChanged();
    }
}

void TtsLibrarySheetState::pickAt(int index)
{
    // An index past the current list emits nothing, so a tap on a row that a reload has removed
    // does nothing.
    if (index >= 0 && index < m_items.size())
        emit picked(m_items.at(index).toObject().toVariantMap());
}

void TtsLibrarySheetState::preview(int)
{
    // The browser would speak the text or play the clip; the desktop has neither.
}

// removeSteps also awaits the task returned here, to reload after a delete.
QCoro::Task<> TtsLibrarySheetState::load()
{
    // A failure reads as an empty library.
    return Detached(lcWidgets(), "load", this)
        .repeatable()
        .fails([this](const ApiError *) { setItems({}); })
        .task(&TtsLibrarySheetState::loadSteps);
}

QCoro::Task<> TtsLibrarySheetState::loadSteps()
{
    QPointer<TtsLibrarySheetState> self(this);
    // loading is set before the await and is cleared only by setItems, so both the success path
    // and the failure handler turn it off.
    setLoading(true);
    const QJsonArray items = co_await m_scope->session()->ttsList();
    // The state may be gone when the list arrives; only a live object takes the items.
    if (self)
        self->setItems(items);
}

void TtsLibrarySheetState::setItems(const QJsonArray &items)
{
    m_items = items;
    // itemsChanged comes before loading turns false, so rows already hold the new list when the
    // spinner stops.
    emit itemsChanged();
    setLoading(false);
}

QCoro::Task<> TtsLibrarySheetState::saveNewAsync()
{
    // Busy until the sheet closes with the saved message, or a failure.
    return Detached(lcWidgets(), "save new", this)
        .notWhile(&TtsLibrarySheetState::saving)
        .fails([this](const ApiError *) {
            setSaving(false);
            m_scope->feedback()->snack(QStringLiteral("Could not save the message."));
        })
        .task(&TtsLibrarySheetState::saveNewSteps);
}

QCoro::Task<> TtsLibrarySheetState::saveNewSteps()
{
    const QString name = m_name.trimmed();
    const QString text = m_text.trimmed();
    // A name or text that is blank after trimming saves nothing and leaves saving unset. The
    // trimmed strings, not the raw form fields, are what get sent.
    if (name.isEmpty() || text.isEmpty())
        co_return;
    QPointer<TtsLibrarySheetState> self(this);
    QPointer<ProviderScope> scope(m_scope);
    // saving is never reset on success. saveNewAsync's notWhile guard is keyed on it.
    setSaving(true);
    const QJsonObject saved = co_await m_scope->session()->saveTts(name, text, voice());
    // The provider is invalidated even if the sheet is gone, because the server list has changed
    // either way. Scope and state are checked separately since either may die first.
    if (scope)
        scope->providers()->ttsMessagesProvider()->invalidate();
    if (self)
        emit self->picked(saved.toVariantMap());
}

QCoro::Task<> TtsLibrarySheetState::removeAsync(int index)
{
    // A failure is silent: the list stays as it is.
    return Detached(lcWidgets(), "remove", this).task(&TtsLibrarySheetState::removeSteps, index);
}

QCoro::Task<> TtsLibrarySheetState::removeSteps(int index)
{
    if (index < 0 || index >= m_items.size())
        co_return;
    QPointer<TtsLibrarySheetState> self(this);
    QPointer<ProviderScope> scope(m_scope);
    // The id is read before the await, while index still points at the chosen row, and is sent as
    // the raw JSON value.
    const QJsonValue id = m_items.at(index).toObject().value(QStringLiteral("id"));
    co_await m_scope->session()->deleteTts(id);
    if (scope)
        scope->providers()->ttsMessagesProvider()->invalidate();
    if (self) {
        // The reload goes through load(), so loading turns true again and a failed reload also
        // ends in an empty list.
        auto reload = self->load();
        co_await std::move(reload);
    }
}
