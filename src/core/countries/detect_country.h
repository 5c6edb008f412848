#pragma once

#include "core/countries/countries.h"

#include <QList>
#include <QUrl>
#include <QCoroTask>
#include <optional>

// Where and how the user's country is guessed from the network address.
struct DetectCountryOptions
{
    // Asked in this order, the second only when the first gives no country: the first answers
    // with `country_code` and `success`, the second with `country`.
    QList<QUrl> roots = defaultRoots();
    // Per request: a stalled service must not hold the guess forever.
    int timeoutMs = 5000;

    static QList<QUrl> defaultRoots();

    // What detectCountry() without arguments uses. Tests point it at local doubles so that no
    // screen under test reaches the internet; the application never changes it.
    static DetectCountryOptions defaults();
    static void setDefaults(std::optional<DetectCountryOptions> options);
};

// A row of countryTable, or nothing. Never throws: every failure moves on to the next service.
QCoro::Task<std::optional<Country>> detectCountry();
QCoro::Task<std::optional<Country>> detectCountry(DetectCountryOptions options);
