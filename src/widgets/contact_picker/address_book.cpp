#include "widgets/contact_picker/address_book.h"

namespace {
AddressBook *g_current = nullptr;
} // namespace

AddressBook *AddressBook::current()
{
    static DesktopAddressBook desktop;
    return g_current ? g_current : &desktop;
}

void AddressBook::setCurrent(AddressBook *book)
{
    g_current = book;
}

QCoro::Task<bool> DesktopAddressBook::requestReadPermission()
{
    co_return true;
}

QCoro::Task<QList<DeviceContact>> DesktopAddressBook::readAll()
{
    // Every read fails; the error reaches whoever awaits the task.
    throw AddressBookError("no address book on this device");
    co_return {};
}
