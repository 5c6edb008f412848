#pragma once

#include "core/detached.h"

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>
#include <optional>

class ProviderScope;

// "/tts": the saved text-to-speech messages and the editor that creates and updates them.
class TtsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY formChanged)
    // The catalogue row of the voice; -1 for a voice the catalogue does not know (kept as it is).
    Q_PROPERTY(int voiceIndex READ voiceIndex WRITE setVoiceIndex NOTIFY formChanged)
    Q_PROPERTY(QString voice READ voice NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(listphase::Phase listPhase READ listPhase NOTIFY listChanged)
    // One tile per message: {name, text, voiceLabel}.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY listChanged)

public:
    static inline const QString kDefaultText = QStringLiteral("Hi, this is a friendly reminder from our team.");

    explicit TtsScreenState(QObject *parent = nullptr);
    ~TtsScreenState() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString text() const { return m_text; }
    void setText(const QString &text);
    int voiceIndex() const;
    void setVoiceIndex(int index);
    QString voice() const { return m_voice; }
    bool editing() const { return m_editingId.has_value(); }
    std::optional<QJsonValue> editingId() const { return m_editingId; }
    bool saving() const { return m_saving; }
    listphase::Phase listPhase() const;
    QVariantList tiles() const;

    Q_INVOKABLE void save();
    QCoro::Task<> saveAsync();
    Q_INVOKABLE void edit(int index);
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void remove(int index);
    QCoro::Task<> removeAsync(int index);
    // The preview and play buttons stand for browser hooks: nothing happens here.
    Q_INVOKABLE void preview() {}

signals:
    void formChanged();
    void savingChanged();
    void listChanged();

private:
    QCoro::Task<> saveSteps();
    QCoro::Task<> removeSteps(int index);
    bool shown() const;
    QJsonObject messageAt(int index) const;
    void setSaving(bool on);

    QPointer<ProviderScope> m_scope;
    QString m_path;
    AsyncProvider<QJsonArray> *m_provider = nullptr;
    AsyncProviderBase::Watch m_watch;
    QString m_name;
    QString m_text = kDefaultText;
    QString m_voice;
    bool m_saving = false;
    std::optional<QJsonValue> m_editingId;
};
