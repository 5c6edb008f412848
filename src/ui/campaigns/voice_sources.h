#pragma once

#include "core/network/session_notifier.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QCoroTask>
#include <optional>

class ProviderScope;

// What the voice composer takes from the shared recipient and text-to-speech widgets.
namespace voicesources {

// The typed-number rules: the field's formatter, readiness and the E.164 form.
QString formatPhone(const QString &text, int maxDigits);
bool numberReady(const QString &text, int nationalLength);
QString composeE164(const QString &text, const QString &dial);

// The contact sheet ("saved" or "device"): the ticked entries, nothing when dismissed.
QCoro::Task<std::optional<QList<Recipient>>> pickContacts(ProviderScope *scope, QString source);
// The group sheet "Choose a group" over these groups: the chosen one, nothing when dismissed.
QCoro::Task<std::optional<QJsonObject>> pickGroup(ProviderScope *scope, QJsonArray groups);
// The saved-message library: the chosen message, nothing when dismissed.
QCoro::Task<std::optional<QJsonObject>> pickTtsMessage(ProviderScope *scope);

} // namespace voicesources
