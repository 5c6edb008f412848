/*
 * Maps each Sheets::Sheet to its QML file and presentation kind through one compile-time table,
 * and carries each opened sheet's closing value back to the coroutine awaiting it. open() hands
 * out an id and asks the view to draw the sheet through showRequested. The view later calls
 * finish(), which either parks the value in a one-slot early buffer, when the view answers during
 * showRequested itself, or queues a resume of the coroutine suspended in result(). These calls
 * share m_open, m_waiting, m_results and the early slot, and an id leaves m_open on its first
 * finish(), so later calls for it do nothing.
 */
#include "core/sheets.h"

#include <QMetaObject>
#include <iterator>
#include <utility>

namespace {
// One table row. kTable is indexed by the enum's integer value, which the two static_asserts below
// enforce.
struct Entry
{
    Sheets::Sheet sheet;
    const char *path; // under qrc:/Orvinta/
    Sheets::Kind kind;
};

using S = Sheets::Sheet;
constexpr Entry kTable[] = {
    {S::QuickActions, "widgets/frame/QuickActionsSheet.qml", Sheets::BottomSheet},
    {S::Document, "widgets/frame/DocSheet.qml", Sheets::BottomSheet},
    {S::DeleteAccount, "widgets/frame/DeleteAccountDialog.qml", Sheets::Dialog},
    {S::Notifications, "widgets/frame/NotificationsSheet.qml", Sheets::BottomSheet},
    {S::CountryPicker, "widgets/kit/CountryPicker.qml", Sheets::BottomSheet},
    {S::ContactPicker, "widgets/contact_picker/ContactPickerSheet.qml", Sheets::BottomSheet},
    {S::ContactsExplainer, "widgets/contact_picker/ContactsExplainer.qml", Sheets::BottomSheet},
    {S::GroupPicker, "widgets/recipient_picker/GroupPickerSheet.qml", Sheets::BottomSheet},
    {S::TtsLibrary, "widgets/tts_picker/TtsLibrarySheet.qml", Sheets::BottomSheet},
    {S::DateTimePicker, "widgets/date_time_picker/DateTimePicker.qml", Sheets::Dialog},
    {S::HistoryDetail, "widgets/history_kit/HistoryDetailSheet.qml", Sheets::BottomSheet},
    {S::CallingScreen, "widgets/calling_overlay/CallingScreen.qml", Sheets::FullWindow},
    {S::ContactDialog, "ui/contacts/ContactDialog.qml", Sheets::Dialog},
    {S::TagChooser, "ui/contacts/TagChooser.qml", Sheets::BottomSheet},
    {S::NewGroupPrompt, "ui/contacts/NewGroupPrompt.qml", Sheets::Dialog},
    {S::ContactFilters, "ui/contacts/FiltersSheet.qml", Sheets::BottomSheet},
    {S::ContactImport, "ui/contacts/ImportDialog.qml", Sheets::Dialog},
    {S::CreateGroup, "ui/contacts/CreateGroupDialog.qml", Sheets::Dialog},
    {S::MergeDuplicates, "ui/contacts/MergeDialog.qml", Sheets::Dialog},
    {S::VoiceDraft, "ui/campaigns/VoiceDraftDialog.qml", Sheets::Dialog},
    {S::VoiceCallSettings, "ui/campaigns/VoiceCallSettingsSheet.qml", Sheets::BottomSheet},
    {S::VoiceFrequency, "ui/campaigns/VoiceFrequencySheet.qml", Sheets::BottomSheet},
    {S::RecordingDetail, "ui/campaigns/RecordingDetail.qml", Sheets::BottomSheet},
    {S::CreateReminder, "ui/campaigns/CreateReminderSheet.qml", Sheets::BottomSheet},
    {S::WalletAddFunds, "ui/account/WalletAddFundsSheet.qml", Sheets::BottomSheet},
    {S::WalletRedeem, "ui/account/WalletRedeemSheet.qml", Sheets::BottomSheet},
    {S::AddonsPayment, "ui/account/AddonsPaymentDialog.qml", Sheets::Dialog},
    {S::SettingsPassword, "ui/account/SettingsPasswordDialog.qml", Sheets::Dialog},
    {S::SettingsTwoFactor, "ui/account/SettingsTwoFactorDialog.qml", Sheets::Dialog},
    {S::SettingsDisableTwoFactor, "ui/account/SettingsDisableTwoFactorDialog.qml", Sheets::Dialog},
    {S::SettingsCallerId, "ui/account/SettingsCallerIdDialog.qml", Sheets::Dialog},
};
static_assert(std::size(kTable) == Sheets::kSheetCount, "one row per sheet");

// Checked at compile time: row i must carry the sheet whose value is i, so entry() can index
// directly instead of searching, and swapping two rows fails the build.
constexpr bool inOrder()
{
    for (int i = 0; i < Sheets::kSheetCount; ++i)
        if (int(kTable[i].sheet) != i)
            return false;
    return true;
}
static_assert(inOrder(), "rows in the order of Sheets::Sheet");

// A value outside 0..kSheetCount-1, for example from a cast, falls back to the first row instead
// of reading past the table.
const Entry &entry(Sheets::Sheet sheet)
{
    const int i = int(sheet);
    return kTable[i >= 0 && i < Sheets::kSheetCount ? i : 0];
}
} // namespace

// Waits for one sheet's value; finish() stores it and resumes on a later turn of the event
// loop, so whatever the caller does next never runs inside the view's closing.
struct Sheets::Answer
{
    Sheets *sheets;
    int id;
    // Skips suspending when a value is already stored for this id.
    bool await_ready() const { return sheets->m_results.contains(id); }
    void await_suspend(std::coroutine_handle<> h) const { sheets->m_waiting.insert(id, h); }
    // take() removes the value as it returns it, so a stored result is handed out once.
    QVariant await_resume() const { return sheets->m_results.take(id); }
};

QUrl Sheets::urlOf(Sheet sheet)
{
    return QUrl(QStringLiteral("qrc:/Orvinta/") + QLatin1String(entry(sheet).path));
}

Sheets::Kind Sheets::kindOf(Sheet sheet)
{
    return entry(sheet).kind;
}

Sheets::~Sheets()
{
    // Coroutines still waiting belong to controllers that go with the scope; they are not resumed.
    m_waiting.clear();
}

int Sheets::open(Sheet sheet, const QVariantMap &props)
{
    // Ids start at 1 and only grow, so 0 can mark the early slot as empty.
    const int id = m_next++;
    m_open << id;
    emit openCountChanged();
    // Saving and restoring the outer id lets a sheet opened from inside another sheet's
    // showRequested handler mark itself as opening without losing the outer marker.
    const int outer = m_openingId;
    m_openingId = id;
    // If the view finishes the sheet synchronously inside this emission, finish() sees the id in
    // m_openingId and fills the early slot, because no coroutine is waiting yet.
    emit showRequested(id, sheet, urlOf(sheet), props, kindOf(sheet));
    m_openingId = outer;
    return id;
}

QCoro::Task<QVariant> Sheets::result(int id)
{
    // The check against 0 keeps result(0) from matching the empty slot. std::exchange empties the
    // slot as it hands back the value.
    if (m_earlyId == id && id != 0) {
        m_earlyId = 0;
        co_return std::exchange(m_early, QVariant());
    }
    // An id that was already finished without being caught as early, or that was never issued,
    // resolves at once to an undefined QVariant.
    if (!m_open.contains(id))
        co_return QVariant();
    co_return co_await Answer{this, id};
}

QCoro::Task<QVariant> Sheets::show(Sheet sheet, QVariantMap props)
{
    const int id = open(sheet, props);
    co_return co_await result(id);
}

void Sheets::finish(int id, const QVariant &result)
{
    // removeAll returns 0 for an id that is not open, so a second finish() for the same sheet is a
    // no-op.
    if (!m_open.removeAll(id))
        return; // closed already
    emit openCountChanged();
    // If the sheet is neither opening nor awaited, the value reaches listeners only through the
    // finished signal.
    if (id == m_openingId) {
        m_earlyId = id;
        m_early = result;
    } else if (m_waiting.contains(id)) {
        m_results.insert(id, result);
        // The resume is queued, so the awaiting coroutine runs on a later event-loop turn, after
        // this call and the closing signals below have returned.
        QMetaObject::invokeMethod(this, [this, id] { resume(id); }, Qt::QueuedConnection);
    }
    emit closeRequested(id);
    emit finished(id, result);
}

void Sheets::resume(int id)
{
    // take() yields a null handle when nobody waits. The stored value is then dropped so that
    // m_results does not keep it.
    const std::coroutine_handle<> h = m_waiting.take(id);
    if (h)
        h.resume();
    else
        m_results.remove(id);
}

void Sheets::closeAll()
{
    // Iterates over a copy because finish() removes each id from m_open.
    const auto open = m_open;
    for (int id : open)
        finish(id, QVariant());
}
