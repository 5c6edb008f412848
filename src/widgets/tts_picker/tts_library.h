#pragma once

#include "core/detached.h"
#include "core/providers/async_provider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>
#include <optional>

class Sheets;
class ProviderScope;

// The saved-message library sheet. Completes with the chosen message (a row tapped, or the
// message just saved by "Save & use"), or nothing when dismissed. `sheets` defaults to the
// current scope's. In QML, TtsIconButton opens it and emits picked(message).
QCoro::Task<std::optional<QJsonObject>> showTtsLibrary(Sheets *sheets = nullptr);

// The voice catalogue for QML: voices [{id, label}], label(id), shortLabel(id), and the
// composers' insert rule.
class TtsCatalogue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList voices READ voices CONSTANT)
public:
    using QObject::QObject;
    QVariantList voices() const;
    Q_INVOKABLE QString label(const QString &id) const;
    Q_INVOKABLE QString shortLabel(const QString &id) const;
    // The field after inserting `message` with `separator` (" " in SMS, "\n\n" in e-mail).
    Q_INVOKABLE QString insertPicked(const QString &field, const QVariant &message, const QString &separator) const;
};

// The library sheet's state: the loaded list, the new-message form and its save.
class TtsLibrarySheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // [{id, name, subtitle, audio, pill}] in list order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY itemsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool creating READ creating WRITE setCreating NOTIFY creatingChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY formChanged)
    Q_PROPERTY(int voiceIndex READ voiceIndex WRITE setVoiceIndex NOTIFY formChanged)

public:
    explicit TtsLibrarySheetState(QObject *parent = nullptr);

    QVariantList rows() const;
    const QJsonArray &items() const { return m_items; }
    bool loading() const { return m_loading; }
    bool creating() const { return m_creating; }
    void setCreating(bool on);
    bool saving() const { return m_saving; }
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString text() const { return m_text; }
    void setText(const QString &v);
    int voiceIndex() const { return m_voiceIndex; }
    void setVoiceIndex(int i);
    QString voice() const;

    Q_INVOKABLE void start() { load(); }
    Q_INVOKABLE void saveNew() { saveNewAsync(); }
    Q_INVOKABLE void remove(int index) { removeAsync(index); }
    // A row tapped: the sheet closes with it.
    Q_INVOKABLE void pickAt(int index);
    // The preview hooks of the form and the rows: no speech on the desktop.
    Q_INVOKABLE void preview(int index);

    QCoro::Task<> load();
    QCoro::Task<> saveNewAsync();
    QCoro::Task<> removeAsync(int index);

signals:
    void itemsChanged();
    void loadingChanged();
    void creatingChanged();
    void savingChanged();
    void formChanged();
    // Close the sheet with this message.
    void picked(const QVariantMap &message);

private:
    QCoro::Task<> loadSteps();
    QCoro::Task<> saveNewSteps();
    QCoro::Task<> removeSteps(int index);
    void setItems(const QJsonArray &items);
    void setLoading(bool on);
    void setSaving(bool on);

    ProviderScope *m_scope;
    QJsonArray m_items;
    bool m_loading = true;
    bool m_creating = false;
    bool m_saving = false;
    QString m_name;
    QString m_text;
    int m_voiceIndex = 0;
};
