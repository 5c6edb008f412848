#pragma once

#include <QDate>
#include <QDateTime>
#include <QCoroTask>
#include <optional>

class ProviderScope;

namespace campaigns {
// The shared date and time picker: a local moment (seconds zero) between the first and the last
// day, opened on `initial`; nothing when dismissed.
QCoro::Task<std::optional<QDateTime>> pickMoment(ProviderScope *scope, QDate first, QDate last, QDateTime initial);
} // namespace campaigns
