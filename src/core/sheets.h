#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QCoroTask>
#include <coroutine>

// Modal bottom sheets and dialogs that return a value. A controller awaits show(); the root view
// draws the sheet and reports how it closed through finish().
class Sheets : public QObject
{
    Q_OBJECT
    // How many are open; a page's own Escape waits until none is.
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)
public:
    // FullWindow: a view over the whole window that only its own content can close.
    enum Kind { BottomSheet, Dialog, FullWindow };
    Q_ENUM(Kind)

    // Every sheet and dialog of the app; urlOf() and kindOf() are its one table.
    enum class Sheet {
        QuickActions,
        Document,
        DeleteAccount,
        Notifications,
        CountryPicker,
        ContactPicker,
        ContactsExplainer,
        GroupPicker,
        TtsLibrary,
        DateTimePicker,
        HistoryDetail,
        CallingScreen,
        ContactDialog,
        TagChooser,
        NewGroupPrompt,
        ContactFilters,
        ContactImport,
        CreateGroup,
        MergeDuplicates,
        VoiceDraft,
        VoiceCallSettings,
        VoiceFrequency,
        RecordingDetail,
        CreateReminder,
        WalletAddFunds,
        WalletRedeem,
        AddonsPayment,
        SettingsPassword,
        SettingsTwoFactor,
        SettingsDisableTwoFactor,
        SettingsCallerId,
    };
    Q_ENUM(Sheet)
    static constexpr int kSheetCount = int(Sheet::SettingsCallerId) + 1;

    static QUrl urlOf(Sheet sheet);
    static Kind kindOf(Sheet sheet);

    explicit Sheets(QObject *parent = nullptr) : QObject(parent) {}
    ~Sheets() override;

    // Completes with the value the sheet closed with; an undefined QVariant when dismissed.
    QCoro::Task<QVariant> show(Sheet sheet, QVariantMap props = {});
    // Opens without waiting; result() then waits for the value of that sheet.
    Q_INVOKABLE int open(Sheets::Sheet sheet, const QVariantMap &props = {});
    QCoro::Task<QVariant> result(int id);
    // From the view: the sheet `id` closed with `result`.
    Q_INVOKABLE void finish(int id, const QVariant &result);
    // Closes every open sheet, as if dismissed.
    Q_INVOKABLE void closeAll();

    int openCount() const { return int(m_open.size()); }
    bool isOpen(int id) const { return m_open.contains(id); }

signals:
    void showRequested(int id, Sheets::Sheet sheet, const QUrl &url, const QVariantMap &props, Sheets::Kind kind);
    void closeRequested(int id);
    void finished(int id, const QVariant &result);
    void openCountChanged();

private:
    struct Answer;
    void resume(int id);

    int m_next = 1;
    QList<int> m_open;
    // The coroutines waiting in result(), by sheet; each resumed once, on a later turn.
    QHash<int, std::coroutine_handle<>> m_waiting;
    QHash<int, QVariant> m_results;
    // A sheet answered while it was being opened (nobody waits yet): one slot, not a history.
    int m_openingId = 0;
    int m_earlyId = 0;
    QVariant m_early;
};
