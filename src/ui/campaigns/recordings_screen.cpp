/*
 * Turns call recording records into list cards and shows one recording's detail sheet.
 * `RecordingsScreenState` is a card list over the recordings provider with `recordings::card` as
 * its builder, and `openDetail` opens the detail sheet with the chosen card's id.
 * `RecordingDetailState` gets a detail provider for that id, watches it and forwards its
 * `changed`. Every derived value reads the provider's current record through `detail`, so all of
 * them follow the latest fetch.
 */
#include "ui/campaigns/recordings_screen.h"

#include "core/detached.h"
#include "core/theme/tone.h"
#include "core/format/format.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/sheets.h"
#include "widgets/history_kit/history_kit.h"

#include <QJsonDocument>
#include <cmath>

namespace recordings {

Pill transcriptionPill(const QJsonValue &status)
{
    // A missing status reads "none", and any status other than the three known ones falls through
    // to the neutral "No transcript" pill.
    const QString s = history::textOr(status, QStringLiteral("none"));
    if (s == QLatin1String("done"))
        return {QStringLiteral("Transcribed"), tone::Positive};
    if (s == QLatin1String("processing"))
        return {QStringLiteral("Transcribing\u2026"), tone::Caution};
    if (s == QLatin1String("failed"))
        return {QStringLiteral("Failed"), tone::Negative};
    return {QStringLiteral("No transcript"), tone::Neutral};
}

QString clock(const QJsonValue &durationSec)
{
    qint64 seconds = 0;
    // Only a JSON number is read. Strings, null and absent values count as 0. Fractions are cut,
    // so 65.9 becomes 65 and then "01:05".
    if (durationSec.isDouble()) {
        const double d = durationSec.toDouble();
        if (std::isfinite(d) && d > 0 && d < 9.0e15)
            seconds = qint64(std::trunc(d));
    }
    return fmt::minutesSeconds(seconds);
}

QString shortDate(const QJsonValue &createdAt)
{
    if (createdAt.isUndefined() || createdAt.isNull())
        return {};
    // The time text is parsed as ISO and gives a local time. A text it cannot read gives "" rather
    // than a wrong date.
    const auto local = fmt::parseIso(SessionNotifier::jsonText(createdAt));
    if (!local)
        return {};
    return fmt::monthSlashDay(*local);
}

QVariantMap card(const QJsonObject &item)
{
    const Pill pill = transcriptionPill(item.value(QStringLiteral("transcription_status")));
    // The id is carried as it came so that `openDetail` can pass it on unchanged. An absent "to"
    // titles the card "Call".
    return {{QStringLiteral("id"), item.value(QStringLiteral("id")).toVariant()},
            {QStringLiteral("title"), history::textOr(item.value(QStringLiteral("to")), QStringLiteral("Call"))},
            {QStringLiteral("duration"), clock(item.value(QStringLiteral("duration_sec")))},
            {QStringLiteral("date"), shortDate(item.value(QStringLiteral("created_at")))},
            {QStringLiteral("pill"), pill.label},
            {QStringLiteral("pillTone"), int(pill.tone)}};
}

} // namespace recordings

// ---- RecordingsScreenState

RecordingsScreenState::RecordingsScreenState(QObject *parent)
    : CardListState(&DataProviders::recordingsProvider, recordings::card, parent)
{
}

void RecordingsScreenState::openDetail(int index)
{
    Detached(lcCampaigns(), "open detail", this).start(&RecordingsScreenState::openDetailAsync, index);
}

QCoro::Task<> RecordingsScreenState::openDetailAsync(int index)
{
    // The cards are read once, so the index check and the id lookup use the same snapshot.
    const QVariantList list = cards();
    if (index < 0 || index >= list.size() || !scope())
        co_return;
    const QVariant id = list.at(index).toMap().value(QStringLiteral("id"));
    // The id goes to the sheet as its `recordingId`, which the sheet's `RecordingDetailState`
    // receives. The coroutine waits for the sheet to end.
    auto shown = scope()->sheets()->show(Sheets::Sheet::RecordingDetail, {{QStringLiteral("recordingId"), id}});
    co_await std::move(shown);
}

// ---- RecordingDetailState

RecordingDetailState::RecordingDetailState(QObject *parent) : QObject(parent), m_scope(ProviderScope::current()) {}

RecordingDetailState::~RecordingDetailState()
{
    // The watch is released first, while the provider is still reachable.
    m_watch.reset();
}

void RecordingDetailState::setRecordingId(const QVariant &id)
{
    // The same id is refetched only when the provider has gone. `m_provider` is a `QPointer`, so
    // it is null once the provider is disposed.
    if (id == m_id && m_provider)
        return;
    m_id = id;
    // The old connection and watch are dropped before the new provider is taken, so a stale
    // provider cannot emit `changed` into this state.
    if (m_connection)
        disconnect(m_connection);
    m_watch.reset();
    m_provider.clear();
    if (m_scope) {
        // An id that is not an integer fails inside the provider, without a request.
        m_provider = m_scope->providers()->recordingDetailProvider(QJsonValue::fromVariant(id));
        m_connection = connect(m_provider, &AsyncProviderBase::changed, this, &RecordingDetailState::changed);
        m_watch = m_provider->watch();
    }
    emit recordingIdChanged();
    // Both signals are emitted even without a scope, so QML rereads and sees an empty detail.
    emit changed();
}

listphase::Phase RecordingDetailState::phase() const
{
    return listphase::of(m_provider);
}

QJsonObject RecordingDetailState::detail() const
{
    // There is no record to show before the first result, after a failure, or with no provider.
    // Each of these cases gives an empty object, so every getter below sees empty values.
    if (!m_provider || m_provider->status() == AsyncProviderBase::Failed || !m_provider->value())
        return {};
    return *m_provider->value();
}

bool RecordingDetailState::playable() const
{
    // This is a prefix test on "http", so both http and https addresses count. An absent url reads
    // "" and gives false.
    return history::textOr(detail().value(QStringLiteral("url")), QString()).startsWith(QLatin1String("http"));
}

QString RecordingDetailState::summary() const
{
    const QJsonValue s = detail().value(QStringLiteral("summary"));
    // A summary that is not an object counts as none.
    return s.isObject() ? history::textOr(s.toObject().value(QStringLiteral("summary")), QString()) : QString();
}

QStringList RecordingDetailState::actionItems() const
{
    // Shown only together with a summary text; a value that is not a list counts as none.
    if (summary().isEmpty())
        return {};
    // Objects and arrays are turned back into compact JSON text, so an item like {"a":1} shows as
    // `{"a":1}`. Other values go through `jsonText`.
    const QJsonValue items = detail().value(QStringLiteral("summary")).toObject().value(QStringLiteral("action_items"));
    QStringList out;
    if (items.isArray()) {
        for (const QJsonValue &v : items.toArray()) {
            if (v.isObject())
                out << QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
            else if (v.isArray())
                out << QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
            else
                out << SessionNotifier::jsonText(v);
        }
    }
    return out;
}

QString RecordingDetailState::transcript() const
{
    // An absent transcript reads "".
    return history::textOr(detail().value(QStringLiteral("transcript")), QString());
}
