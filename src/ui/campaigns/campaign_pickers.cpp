/*
 * Opens the shared date and time picker on a scope's sheets and hands back the picked moment.
 */
#include "ui/campaigns/campaign_pickers.h"

#include "core/provider_scope.h"
#include "widgets/date_time_picker/date_time_picker.h"

#include <QPointer>

namespace campaigns {

QCoro::Task<std::optional<QDateTime>> pickMoment(ProviderScope *scope, QDate first, QDate last, QDateTime initial)
{
    // A null scope returns nullopt without showing anything; the guard is checked only before the
    // picker opens.
    QPointer<ProviderScope> s(scope);
    if (!s)
        co_return std::nullopt;
    DateTimePickerOptions options;
    options.first = first;
    options.last = last;
    options.initial = initial;
    auto picked = showDateTimePicker(options, s->sheets());
    co_return co_await std::move(picked);
}

} // namespace campaigns
