#include "core/detached.h"

#include "core/feedback.h"
#include "core/network/api_error.h"
#include "core/router/router.h"

#include <QJsonObject>

Detached &Detached::whileOn(Router *router, QString path)
{
    QPointer<Router> r(router);
    m_guard.current = [r, path = std::move(path)] { return r && r->path() == path; };
    return *this;
}

void Detached::fail(const Guard &guard, std::exception_ptr error)
{
    logFailure(*guard.category, guard.action, error);
    QString text = guard.text;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        if (!guard.bodyKey.isEmpty() && e.body().isObject()) {
            const QJsonValue v = e.body().toObject().value(guard.bodyKey);
            if (v.isString())
                text = v.toString();
        }
    } catch (const ShapeError &) {
    } catch (const RequestError &) {
    } catch (...) {
        return; // not a failure of the client: the debug line above is its trace
    }
    if (!guard.feedback || text.isEmpty())
        return;
    if (!guard.owner || (guard.current && !guard.current())) {
        qCDebug(*guard.category).noquote() << QString::fromUtf8(guard.action) + QStringLiteral(": not shown, the screen is gone");
        return;
    }
    guard.feedback->snack(text);
}
