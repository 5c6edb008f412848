#pragma once

#include "core/providers/list_phase.h"
#include "core/theme/tone.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <optional>

class VoicePage;

// "5. Recent Campaigns": GET /voice/recent once per page, as cards.
class VoiceRecentCampaigns : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of VoiceCallsScreenState")
    Q_PROPERTY(listphase::Phase phase READ phase NOTIFY phaseChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, ToRole, AudioRole, ToneRole, LabelRole };

    explicit VoiceRecentCampaigns(const VoicePage *page, QObject *parent = nullptr);

    // Loading until the fetch ends; Empty for a failure, nothing or an empty list.
    listphase::Phase phase() const;
    // Starts the one fetch of the page; later calls do nothing.
    void start();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void phaseChanged();

private:
    QCoro::Task<> load();
    struct Card
    {
        QString title;
        QString to;
        bool audio = false;
        tone::Tone tone = tone::Neutral;
        QString label;
    };
    static Card card(const QJsonObject &record);
    void setList(const QJsonArray &list);

    const VoicePage *m_page;
    bool m_started = false;
    bool m_done = false;
    QList<Card> m_cards;
};

// The pill of a recent campaign: its tone (the theme colours it) and the text it shows.
class CampaignStatus
{
    Q_GADGET
    Q_PROPERTY(tone::Tone tone MEMBER tone)
    Q_PROPERTY(QString label MEMBER label)
public:
    tone::Tone tone = tone::Neutral;
    QString label;
    bool operator==(const CampaignStatus &) const = default;
};

namespace voicecalls {
// By exact match of the status text; "Pending" for an empty one. Not the history lists' rule
// (history::statusTone): here a call still ringing is under way, so "ringing" is in progress
// (indigo) beside "in_progress", and letter case counts ("Completed" is another status).
CampaignStatus campaignStatus(const QString &status);
} // namespace voicecalls
