#pragma once

#include "core/network/api_error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QCoroTask>
#include <stdexcept>

// The device address book, as the contact sheet uses it: a read-only permission request and
// one read of every contact's display name and phone numbers.
struct DeviceContact
{
    QString displayName;
    QStringList phones;
};

// A failed read (or a device without an address book): a request the platform refused, an
// expected failure like the service's own.
struct AddressBookError : RequestError
{
    explicit AddressBookError(const char *what) : RequestError(QString::fromUtf8(what)) {}
};

class AddressBook
{
public:
    virtual ~AddressBook() = default;
    // True when read access is granted.
    virtual QCoro::Task<bool> requestReadPermission() = 0;
    // Every contact; throws AddressBookError when the book cannot be read.
    virtual QCoro::Task<QList<DeviceContact>> readAll() = 0;

    // The book the sheet reads: the desktop one unless a test put another in place.
    static AddressBook *current();
    static void setCurrent(AddressBook *book); // nullptr: back to the desktop one
};

// This desktop has no address book: access is granted and every read fails.
class DesktopAddressBook : public AddressBook
{
public:
    QCoro::Task<bool> requestReadPermission() override;
    QCoro::Task<QList<DeviceContact>> readAll() override;
};
