#pragma once

#include "ui/campaigns/campaign_support.h"

#include <QPointer>
#include <QString>
#include <QCoroTask>

class ProviderScope;

// What every part of the voice composer shares: the scope it was made in and its place in the
// router. A part goes on after an awaited step only while its page is still shown.
class VoicePage
{
public:
    explicit VoicePage(ProviderScope *scope);
    ProviderScope *scope() const { return m_scope; }
    bool shown() const { return m_scope && m_guard.shown(); }
    void snack(const QString &text) const;

private:
    QPointer<ProviderScope> m_scope;
    campaigns::PageGuard m_guard;
};

namespace voicecalls {
// Starts owner->*method() without waiting for it, only while the owner is alive. Each step
// reports its own failures; whatever it still throws ends here.
template<typename T>
void start(T *owner, QCoro::Task<> (T::*method)())
{
    [](QPointer<T> self, QCoro::Task<> (T::*m)()) -> QCoro::Task<> {
        try {
            if (self)
                co_await (self.data()->*m)();
        } catch (...) {
        }
    }(QPointer<T>(owner), method);
}
} // namespace voicecalls
