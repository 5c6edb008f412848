#pragma once

#include <QString>

// The rules for a phone number typed in a phone bar: the edit-time formatter, the readiness
// test and the E.164 form.
namespace phone {

// What the field holds after an edit: "+" and at most 15 digits; otherwise at most `maxDigits`
// national digits with a single "0" kept in front when the text began with zeros.
QString formatEdit(const QString &text, int maxDigits);

// "+" numbers need 8 digits; national ones `nsn` digits once their leading zeros are gone.
bool numberReady(const QString &text, int nsn);

// A trimmed "+" text loses white space, hyphens and brackets and is otherwise kept; anything
// else becomes "+", `callingCode` and its digits without leading zeros.
QString composeE164(const QString &text, const QString &callingCode);

// The characters "0" to "9" of a text, in order.
QString digits(const QString &text);

} // namespace phone
