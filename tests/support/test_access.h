/*
 * Forwards test calls to private steps of VerifyPhoneScreenState and RecipientPickerState:
 * composing an E.164 number, checking whether a number is ready, and adding picked recipients.
 * Each static member only delegates, so it keeps no state.
 */
#pragma once

#include "ui/auth/verify_phone_screen.h"
#include "widgets/recipient_picker/recipient_picker.h"

#include <optional>

// The private steps that tests drive directly: the number rules and a sheet's answer.
struct TestAccess
{
    static QString composeE164(const QString &text, const QString &callingCode)
    {
        return VerifyPhoneScreenState::_composeE164(text, callingCode);
    }
    static bool numberReady(const RecipientPickerState &p) { return p._numberReady(); }
    static QString composeE164(const RecipientPickerState &p) { return p._composeE164(); }
    static void addPicked(RecipientPickerState &p, const std::optional<QList<Recipient>> &list) { p._addPicked(list); }
    // Same as the reference overload, for a state held by pointer.
    static void addPicked(RecipientPickerState *p, const std::optional<QList<Recipient>> &list) { p->_addPicked(list); }
};
