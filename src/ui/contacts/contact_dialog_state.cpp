/*
 * Backs the add/edit contact dialog. The constructor copies the fields from an existing contact,
 * or for a new one sets only the phone to the screen's dial prefix. save runs a busy-tracked
 * detached saveSteps, which checks the fields, sends an add or an update, then emits saved and
 * closeRequested(true). pickGroup opens the tag chooser, and takeGroup applies the answer.
 */
#include "ui/contacts/contacts_screen.h"

#include "core/detached.h"
#include "core/log.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/sheets.h"

using namespace contacts;

ContactDialogState::ContactDialogState(ContactsScreenState *screen, const Contact *contact, QObject *parent)
    : QObject(parent), m_screen(screen)
{
    // Without a screen, the prefix is a bare "+".
    const QString dial = screen ? screen->dial() : QStringLiteral("+");
    if (!contact) {
        m_phone = dial;
        return;
    }
    m_editing = true;
    m_id = contact->id;
    m_name = contact->name();
    // If the contact's phone view is empty, the field starts with the dial prefix instead.
    m_phone = contact->phoneView().isEmpty() ? dial : contact->phone();
    m_email = contact->email();
    m_company = contact->company();
    m_notes = contact->notes();
    // Only the first tag becomes the group, and with no tags the group is empty.
    m_group = contact->tags.value(0);
}

ContactForm ContactDialogState::form() const
{
    return ContactForm{m_name, m_phone, m_email, m_company, m_notes, m_group};
}

void ContactDialogState::setForm(const ContactForm &f)
{
    m_name = f.name;
    m_phone = f.phone;
    m_email = f.email;
    m_company = f.company;
    m_notes = f.notes;
    m_group = f.group;
    // Both signals fire every time, even when nothing changed.
    emit changed();
    emit groupChanged();
}

void ContactDialogState::setSaving(bool on)
{
    if (on == m_saving)
        return;
    m_saving = on;
    emit savingChanged();
}

void ContactDialogState::save()
{
    saveAsync();
}

QCoro::Task<> ContactDialogState::saveAsync()
{
    return Detached(lcContacts(), "contacts: save a contact", this)
        .busy(&ContactDialogState::saving, &ContactDialogState::setSaving)
        .fails([this](const ApiError *) {
            // The toast is shown only while the screen still exists.
            if (m_screen)
                m_screen->toast(QStringLiteral("Could not save contact"));
        })
        .task(&ContactDialogState::saveSteps);
}

QCoro::Task<> ContactDialogState::saveSteps()
{
    QPointer<ContactDialogState> self(this);
    if (!m_screen || !m_screen->scope())
        co_return;
    if (m_name.trimmed().isEmpty()) {
        m_screen->toast(QStringLiteral("Full name is required"));
        co_return;
    }
    // The digit check applies only to new contacts, so edits skip it.
    if (!m_editing && !enoughDigits(m_phone.trimmed())) {
        m_screen->toast(QStringLiteral("Enter a valid phone number"));
        co_return;
    }
    // An edit whose contact had no integer id cannot be sent.
    if (m_editing && !m_id) {
        // No integer id, no path to send the change to.
        m_screen->toast(QStringLiteral("Could not save contact"));
        co_return;
    }
    SessionNotifier *session = m_screen->scope()->session();
    if (m_editing) {
        auto request = session->updateContact(*m_id, editBody(form()));
        co_await std::move(request);
    } else {
        auto request = session->addContact(addBody(form()));
        co_await std::move(request);
    }
    // The dialog may have been destroyed while the request ran.
    if (!self)
        co_return;
    // Handlers of saved can destroy the dialog, so self is checked again before the close request.
    emit saved();
    if (self)
        emit self->closeRequested(true);
}

void ContactDialogState::pickGroup()
{
    Detached(lcContacts(), "contacts: choose a group", this).start(&ContactDialogState::pickGroupAsync);
}

QCoro::Task<> ContactDialogState::pickGroupAsync()
{
    QPointer<ContactDialogState> self(this);
    if (!m_screen || !m_screen->scope())
        co_return;
    const QVariantMap props{{QStringLiteral("names"), m_screen->groupNames()}, {QStringLiteral("current"), m_group}};
    auto shown = m_screen->scope()->sheets()->show(Sheets::Sheet::TagChooser, props);
    const QVariant chosen = co_await std::move(shown);
    // The dialog may be gone once the sheet closes.
    if (self)
        self->takeGroup(chosen);
}

void ContactDialogState::takeGroup(const QVariant &chosen)
{
    // Only a string answer counts, and any other type leaves the group unchanged.
    if (chosen.typeId() != QMetaType::QString)
        return; // dismissed: nothing changes
    const QString g = chosen.toString();
    // Choosing the current group emits nothing.
    if (g == m_group)
        return;
    m_group = g;
    emit groupChanged();
}
