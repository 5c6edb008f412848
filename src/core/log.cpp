#include "core/log.h"

#include "core/network/api_error.h"

#include <typeinfo>

// Debug lines are off unless the rules turn them on; warnings stay for real faults.
Q_LOGGING_CATEGORY(lcCore, "orvinta.core", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNetwork, "orvinta.core.network", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStorage, "orvinta.core.storage", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCountries, "orvinta.core.countries", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAuth, "orvinta.auth", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHome, "orvinta.home", QtInfoMsg)
Q_LOGGING_CATEGORY(lcContacts, "orvinta.contacts", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCampaigns, "orvinta.campaigns", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAccount, "orvinta.account", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFrame, "orvinta.frame", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWidgets, "orvinta.widgets", QtInfoMsg)

QString describeFailure(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("no failure");
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        // Kind and status only: the detail and the body may carry what the user typed.
        switch (e.kind()) {
        case ApiError::Kind::Http:
            return QStringLiteral("HTTP %1").arg(e.status().value_or(0));
        case ApiError::Kind::Timeout:
            return QStringLiteral("request timed out");
        case ApiError::Kind::Connection:
            return QStringLiteral("connection failed");
        }
    } catch (const ShapeError &e) {
        return QStringLiteral("reply shape: ") + QString::fromUtf8(e.what());
    } catch (const RequestError &e) {
        return QStringLiteral("request refused: ") + QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        return QString::fromLatin1(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
    return QStringLiteral("unknown failure");
}

void logFailure(const QLoggingCategory &category, const char *action, std::exception_ptr error)
{
    if (!category.isDebugEnabled())
        return;
    // Worked out before the line starts: qCDebug is a loop, and the checker cannot see it runs once.
    const QString line = QString::fromUtf8(action) + QStringLiteral(": ") + describeFailure(std::move(error));
    qCDebug(category).noquote() << line;
}
