/*
 * Maps voice status strings to pills and serves the recent voice campaigns as a list model.
 * start() launches a single fetch, and load awaits the session's recent list and passes it to
 * setList. setList turns each record into a Card, resets the model and marks the fetch done. A
 * failed fetch also calls setList with an empty array, so the phase moves from Loading to Empty
 * instead of staying on Loading.
 */
#include "ui/campaigns/voice_recent.h"

#include "core/detached.h"

#include "core/log.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "ui/campaigns/campaign_support.h"
#include "ui/campaigns/voice_page.h"

#include <QPointer>
#include <QCoroTask>

namespace voicecalls {
// The match is exact and case-sensitive. For example, "queued" gives a Caution pill reading
// "Scheduled", and an unknown "busy" gives a Neutral pill showing "busy".
CampaignStatus campaignStatus(const QString &status)
{
    if (status == QLatin1String("completed"))
        return {tone::Positive, QStringLiteral("Completed")};
    if (status == QLatin1String("scheduled") || status == QLatin1String("queued"))
        return {tone::Caution, QStringLiteral("Scheduled")};
    if (status == QLatin1String("ringing") || status == QLatin1String("in_progress"))
        return {tone::Indigo, QStringLiteral("In progress")};
    if (status == QLatin1String("failed") || status == QLatin1String("no_answer"))
        return {tone::Negative, QStringLiteral("Failed")};
    return {tone::Neutral, status.isEmpty() ? QStringLiteral("Pending") : status};
}
} // namespace voicecalls

VoiceRecentCampaigns::VoiceRecentCampaigns(const VoicePage *page, QObject *parent)
    : QAbstractListModel(parent), m_page(page)
{
}

listphase::Phase VoiceRecentCampaigns::phase() const
{
    // The phase reads Loading until setList has run once, whether the fetch succeeded or failed.
    if (!m_done)
        return listphase::Loading;
    return m_cards.isEmpty() ? listphase::Empty : listphase::List;
}

VoiceRecentCampaigns::Card VoiceRecentCampaigns::card(const QJsonObject &r)
{
    const QJsonValue title = r.value(QStringLiteral("title"));
    const QJsonValue audio = r.value(QStringLiteral("is_audio"));
    const CampaignStatus status = voicecalls::campaignStatus(campaigns::text(r.value(QStringLiteral("status"))));
    // A title that is absent or null becomes "Voice Call". The audio flag is true only for a JSON
    // true; the string "true" or the number 1 both read as false.
    return {title.isUndefined() || title.isNull() ? QStringLiteral("Voice Call") : campaigns::text(title),
            campaigns::text(r.value(QStringLiteral("to"))), audio.isBool() && audio.toBool(), status.tone, status.label};
}

void VoiceRecentCampaigns::setList(const QJsonArray &list)
{
    // The whole model is reset because the list is replaced at once. phaseChanged is emitted after
    // the reset so the phase is read from the new rows.
    beginResetModel();
    m_cards.clear();
    // An entry that is not an object becomes a card built from an empty object rather than being
    // skipped.
    for (const QJsonValue &v : list)
        m_cards << card(v.toObject());
    m_done = true;
    endResetModel();
    emit phaseChanged();
}

void VoiceRecentCampaigns::start()
{
    // m_started is set before the fetch, so a second call returns even while the first is still
    // running. Without a scope nothing starts and the phase stays Loading.
    if (m_started || !m_page->scope())
        return;
    m_started = true;
    // A failure reads as no campaigns.
    Detached(lcCampaigns(), "voice: recent campaigns", this)
        .repeatable()
        .fails([this](const ApiError *) { setList({}); })
        .start(&VoiceRecentCampaigns::load);
}

QCoro::Task<> VoiceRecentCampaigns::load()
{
    // If the model is destroyed while the request runs, the result is dropped.
    QPointer<VoiceRecentCampaigns> self(this);
    QPointer<ProviderScope> scope(m_page->scope());
    if (!scope)
        co_return;
    const QJsonArray list = co_await scope->session()->recentVoice();
    if (self)
        self->setList(list);
}

int VoiceRecentCampaigns::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent index has no child rows.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant VoiceRecentCampaigns::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const Card &c = m_cards.at(index.row());
    switch (role) {
    case TitleRole:
        return c.title;
    case ToRole:
        return c.to;
    case AudioRole:
        return c.audio;
    case ToneRole:
        // The tone is exposed as an int so QML can read it.
        return int(c.tone);
    case LabelRole:
        return c.label;
    default:
        return {};
    }
}

QHash<int, QByteArray> VoiceRecentCampaigns::roleNames() const
{
    return {{TitleRole, "title"}, {ToRole, "to"}, {AudioRole, "audio"}, {ToneRole, "tone"}, {LabelRole, "label"}};
}
