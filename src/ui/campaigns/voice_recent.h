#pragma once

#include <QCoroTask>

#include <QAbstractListModel>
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
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)

public:
    // Loading until the fetch ends; Empty for a failure, nothing or an empty list.
    enum Phase { Loading, Empty, List };
    Q_ENUM(Phase)
    // What a campaign's status means; the view picks the pill's colour by it.
    enum Tone { Completed, Scheduled, InProgress, Failed, Other };
    Q_ENUM(Tone)
    enum Role { TitleRole = Qt::UserRole + 1, ToRole, AudioRole, ToneRole, LabelRole };

    explicit VoiceRecentCampaigns(const VoicePage *page, QObject *parent = nullptr);

    Phase phase() const;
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
        Tone tone = Other;
        QString label;
    };
    static Card card(const QJsonObject &record);
    void setList(const QJsonArray &list);

    const VoicePage *m_page;
    bool m_started = false;
    bool m_done = false;
    QList<Card> m_cards;
};

// The pill of a recent campaign: what its status means and the text it shows.
class CampaignStatus
{
    Q_GADGET
    Q_PROPERTY(VoiceRecentCampaigns::Tone tone MEMBER tone)
    Q_PROPERTY(QString label MEMBER label)
public:
    VoiceRecentCampaigns::Tone tone = VoiceRecentCampaigns::Other;
    QString label;
    bool operator==(const CampaignStatus &) const = default;
};

namespace voicecalls {
// By exact match of the status text; "Pending" for an empty one.
CampaignStatus campaignStatus(const QString &status);
} // namespace voicecalls
