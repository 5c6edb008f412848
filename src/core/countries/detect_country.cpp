/*
 * Guesses the user's country by asking IP-geolocation services one after another. Each request
 * gets its own bare network manager and a single deadline. The JSON reply is read for a country
 * code, which is resolved against the built-in table. Any failure, bad status, bad JSON or unknown
 * code yields nothing, and the next service is tried. Process-wide defaults can be replaced
 * through setDefaults and restored by passing nothing.
 */
#include "core/countries/detect_country.h"
#include "core/log.h"
#include "core/network/reply_stop.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QCoroNetworkReply>
#include <memory>

namespace {

std::optional<DetectCountryOptions> &overrideDefaults()
{
    // Empty means the built-in defaults are used.
    static std::optional<DetectCountryOptions> options;
    return options;
}

// The country one service gives, or nothing (any failure counts as nothing).
QCoro::Task<std::optional<Country>> askService(QUrl root, int timeoutMs)
{
    // A plain client for this one request: no base address, no default headers, no bearer token.
    QNetworkAccessManager nam;
    // The reply must stay readable after it finishes, so its lifetime belongs to the unique_ptr
    // below, which releases it with deleteLater.
    nam.setAutoDeleteReplies(false);
    // Redirects are followed unless they lead to a less secure scheme.
    nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);

    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        nam.get(QNetworkRequest(root)), [](QNetworkReply *r) { r->deleteLater(); });

    // One deadline for the whole request, bytes trickling in or not.
    QTimer deadline;
    deadline.setSingleShot(true);
    stopOnTimeout(deadline, reply.get());
    deadline.start(timeoutMs);

    co_await qCoro(reply.get()).waitForFinished();
    // Stopped once the reply has finished, so it cannot fire on a request that is already done.
    deadline.stop();

    if (reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Non-2xx replies count as no answer, whatever their body holds.
    if (status < 200 || status > 299)
        co_return std::nullopt;

    const QByteArray text = reply->readAll();
    if (text.isEmpty())
        co_return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject())
        co_return std::nullopt;
    const QJsonObject body = doc.object();

    // "country_code" is preferred; "country" is read only when the first is absent or null.
    QJsonValue code = body.value(QStringLiteral("country_code"));
    if (code.isUndefined() || code.isNull())
        code = body.value(QStringLiteral("country"));
    const QJsonValue success = body.value(QStringLiteral("success"));
    // Only an explicit false rejects the reply; a missing or non-boolean "success" lets the code
    // through.
    if (success.isBool() && !success.toBool())
        co_return std::nullopt;
    if (code.isUndefined() || code.isNull())
        co_return std::nullopt;
    // A non-string code converts to text that matches no row; a lower-case code still matches
    // because countryByCode upper-cases it.
    co_return countryByCode(code.toVariant().toString());
}

} // namespace

QList<QUrl> DetectCountryOptions::defaultRoots()
{
    return {QUrl(QStringLiteral("https://ipwho.is/")), QUrl(QStringLiteral("https://api.country.is/"))};
}

DetectCountryOptions DetectCountryOptions::defaults()
{
    // Uses the override when one is set, otherwise a freshly built default options value.
    return overrideDefaults().value_or(DetectCountryOptions{});
}

void DetectCountryOptions::setDefaults(std::optional<DetectCountryOptions> options)
{
    overrideDefaults() = std::move(options);
}

QCoro::Task<std::optional<Country>> detectCountry()
{
    co_return co_await detectCountry(DetectCountryOptions::defaults());
}

QCoro::Task<std::optional<Country>> detectCountry(DetectCountryOptions options)
{
    // Services are tried in order, and the first one that yields a table row ends the search.
    for (const QUrl &root : options.roots) {
        try {
            if (auto found = co_await askService(root, options.timeoutMs))
                co_return found;
        } catch (...) {
            logFailure(lcCountries(), "detect country");
            // A failing service only means the next one is asked.
        }
    }
    // Every service failed or gave no country, or no roots were given.
    co_return std::nullopt;
}
