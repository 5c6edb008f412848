#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>
#include <optional>

class VoicePage;

// What the call plays: a clip (saved or, where the platform allows, recorded or imported) or a
// text spoken by a voice; the four source tabs, the speech card with its AI draft and the
// selected-clip card.
class VoiceSourceState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of VoiceCallsScreenState")
    Q_PROPERTY(int tab READ tab NOTIFY sourceChanged)
    Q_PROPERTY(bool speak READ speak NOTIFY sourceChanged)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString speech READ speech WRITE setSpeech NOTIFY speechChanged)
    Q_PROPERTY(QString voice READ voice WRITE setVoice NOTIFY voiceChanged)
    Q_PROPERTY(int voiceIndex READ voiceIndex NOTIFY voiceChanged)
    Q_PROPERTY(QVariantList voices READ voices CONSTANT)
    Q_PROPERTY(QString clipName READ clipName NOTIFY clipChanged)
    Q_PROPERTY(bool clipReady READ clipReady NOTIFY clipChanged)
    Q_PROPERTY(bool drafting READ drafting NOTIFY draftingChanged)
    // The summary's "Message" row.
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)

public:
    // What shows under the tabs.
    enum Body { NoBody, SpeechBody, ClipBody };
    Q_ENUM(Body)
    enum Tab { RecordedTab, ImportTab, SpeechTab, SavedTab };
    Q_ENUM(Tab)

    static constexpr const char *kDefaultSpeech = "Hello, this is a friendly call from our team.";
    static constexpr const char *kDefaultVoice = "Telnyx.NaturalHD.andersen_johan";

    explicit VoiceSourceState(const VoicePage *page, QObject *parent = nullptr);

    int tab() const { return m_tab; }
    bool speak() const { return m_speak; }
    Body body() const;
    QString speech() const { return m_speech; }
    void setSpeech(const QString &s);
    QString voice() const { return m_voice; }
    void setVoice(const QString &v);
    int voiceIndex() const;
    QVariantList voices() const;
    QString clipName() const { return m_clipName.value_or(QStringLiteral("Audio clip")); }
    bool clipReady() const { return m_audioUrl.has_value(); }
    std::optional<QString> audioUrl() const { return m_audioUrl; }
    bool drafting() const { return m_drafting; }
    QString summary() const;

    // The submit's view of the source: what is wrong with it, if anything, then what is sent.
    std::optional<QString> problem() const;
    QString message() const { return m_speak ? m_speech.trimmed() : QString(); }
    std::optional<QString> clip() const { return m_speak ? std::nullopt : m_audioUrl; }

    Q_INVOKABLE void selectSource(VoiceSourceState::Tab tab);
    Q_INVOKABLE void clearAudio();
    Q_INVOKABLE void changeClip();
    Q_INVOKABLE void draftWithAi();
    QCoro::Task<> pickFromLibrary();
    QCoro::Task<> draftAsync();

signals:
    void sourceChanged();
    void bodyChanged();
    void speechChanged();
    void voiceChanged();
    void clipChanged();
    void draftingChanged();
    void summaryChanged();

private:
    QCoro::Task<> draftSteps(QString prompt);
    void setTab(int tab);
    void setDrafting(bool on);
    void clipEdited();

    const VoicePage *m_page;
    int m_tab = RecordedTab;
    bool m_speak = false;
    QString m_speech = QString::fromUtf8(kDefaultSpeech);
    QString m_voice = QString::fromLatin1(kDefaultVoice);
    std::optional<QString> m_audioUrl;
    std::optional<QString> m_clipUrl;
    std::optional<QString> m_clipName;
    bool m_drafting = false;
};
