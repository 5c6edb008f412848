#pragma once

#include <QDate>
#include <QTime>
#include <QCoroTask>
#include <optional>

class ProviderScope;

namespace campaigns {
// The shared date and time pickers; nothing when cancelled.
QCoro::Task<std::optional<QDate>> pickDate(ProviderScope *scope, QDate first, QDate initial, QDate last);
QCoro::Task<std::optional<QTime>> pickTime(ProviderScope *scope, QTime initial);
} // namespace campaigns
