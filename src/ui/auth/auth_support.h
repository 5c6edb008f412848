#pragma once

#include "core/network/api_error.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

// Small pieces shared by the sign-in screens.
namespace auth {

// A reply value as text: absent or null gives nothing, a text itself, a number or truth value its
// written form, a list or object its compact JSON.
std::optional<QString> textOf(const QJsonValue &value);

// The body's `message` as text, when the body is an object that has one.
std::optional<QString> message(const ApiError &error);
// Element 0 of errors.<field> as text, when `errors` is an object holding a non-empty list there.
std::optional<QString> fieldError(const ApiError &error, const QString &field);
// The keys of the object under the top-level `key` of a JSON text, in the order they were
// written (a decoded object sorts them); empty when there is no such object.
QStringList keysInOrder(const QByteArray &json, const QString &key);

// The first text over all lists of the body's `errors` object, fields taken in the order the
// reply sent them.
std::optional<QString> firstFieldError(const ApiError &error);

// The first of the candidates that is present, else the fallback.
inline QString firstOf(std::initializer_list<std::optional<QString>> candidates, const QString &fallback)
{
    for (const auto &c : candidates)
        if (c)
            return *c;
    return fallback;
}

// The error text of a failed e-mail or phone verification, for the exception it ended with.
QString verifyError(const ApiError *error);

// Digits only, at most `maxLength` of them ("12-34-56" -> "123456").
QString digitsOnly(const QString &text, int maxLength);

// The text percent-encoded as a URI component.
QString uriComponent(const QString &text);

} // namespace auth
