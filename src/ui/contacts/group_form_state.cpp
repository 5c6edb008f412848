/*
 * Hands the shared book to the contact picker the group form exposes.
 */
#include "ui/contacts/contacts_screen.h"

#include "core/provider_scope.h"

using namespace contacts;

GroupFormState::GroupFormState(std::shared_ptr<const Book> book, QObject *parent)
    : QObject(parent), m_contacts(std::move(book))
{
}
