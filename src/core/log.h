#pragma once

#include <QLoggingCategory>
#include <exception>

// One logging category per area, all quiet unless turned on, e.g.
// QT_LOGGING_RULES="orvinta.*.debug=true". A line names the action and the kind of failure
// (status, reply shape, exception type): never a token, password or reply body.
Q_DECLARE_LOGGING_CATEGORY(lcCore)       // orvinta.core
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)    // orvinta.core.network
Q_DECLARE_LOGGING_CATEGORY(lcStorage)    // orvinta.core.storage
Q_DECLARE_LOGGING_CATEGORY(lcCountries)  // orvinta.core.countries
Q_DECLARE_LOGGING_CATEGORY(lcAuth)       // orvinta.auth
Q_DECLARE_LOGGING_CATEGORY(lcHome)       // orvinta.home
Q_DECLARE_LOGGING_CATEGORY(lcContacts)   // orvinta.contacts
Q_DECLARE_LOGGING_CATEGORY(lcCampaigns)  // orvinta.campaigns
Q_DECLARE_LOGGING_CATEGORY(lcAccount)    // orvinta.account
Q_DECLARE_LOGGING_CATEGORY(lcFrame)      // orvinta.frame
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)    // orvinta.widgets

// Writes one debug line for a failure that is handled (or dropped) on purpose:
// "<action>: <what failed>". Call it inside a catch block, or pass the exception.
void logFailure(const QLoggingCategory &category, const char *action,
                std::exception_ptr error = std::current_exception());

// The failure as a log line may show it: "HTTP 500", "request timed out", "reply shape: …",
// "std::bad_alloc: …". The reply body never appears.
QString describeFailure(std::exception_ptr error);
