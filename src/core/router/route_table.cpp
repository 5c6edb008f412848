/*
 * Maps locations to screens and decides redirects from the session state. routeTable is the single
 * ordered list of paths, and isPublicPath reads its first seven entries. redirectFor returns where
 * to go instead of a location, or nothing to stay. matchRoute turns an allowed location into a
 * screen name with its query parameters. Router::resolve re-runs redirectFor on each returned
 * location until it yields nothing, then calls matchRoute.
 */
#include "core/router/route_table.h"

#include "core/network/session_state.h"

#include <QUrlQuery>

const QList<RouteEntry> &routeTable()
{
    // Order matters: the first seven entries are the public pages that isPublicPath checks. A new
    // public path must go among them, and a new private one after them.
    static const QList<RouteEntry> table = {
        {QStringLiteral("/onboarding"), QStringLiteral("OnboardingScreen")},
        {QStringLiteral("/login"), QStringLiteral("LoginScreen")},
        {QStringLiteral("/otp-login"), QStringLiteral("OtpLoginScreen")},
        {QStringLiteral("/register"), QStringLiteral("RegisterScreen")},
        {QStringLiteral("/forgot-password"), QStringLiteral("ForgotPasswordScreen")},
        {QStringLiteral("/reset-password"), QStringLiteral("ResetPasswordScreen")},
        {QStringLiteral("/verify-email"), QStringLiteral("VerifyEmailScreen")},
        {QStringLiteral("/verify-phone"), QStringLiteral("VerifyPhoneScreen")},
        {QStringLiteral("/dashboard"), QStringLiteral("DashboardScreen")},
        {QStringLiteral("/wallet"), QStringLiteral("WalletScreen")},
        {QStringLiteral("/plans"), QStringLiteral("PlansScreen")},
        {QStringLiteral("/addons"), QStringLiteral("AddonsScreen")},
        {QStringLiteral("/voice"), QStringLiteral("VoiceCallsScreen")},
        {QStringLiteral("/sms"), QStringLiteral("BulkSmsScreen")},
        {QStringLiteral("/tts"), QStringLiteral("TtsScreen")},
        {QStringLiteral("/email"), QStringLiteral("BulkEmailScreen")},
        {QStringLiteral("/email-branding"), QStringLiteral("EmailBrandingScreen")},
        {QStringLiteral("/contacts"), QStringLiteral("ContactsScreen")},
        {QStringLiteral("/billing"), QStringLiteral("BillingScreen")},
        {QStringLiteral("/settings"), QStringLiteral("SettingsScreen")},
        {QStringLiteral("/reminders"), QStringLiteral("RemindersScreen")},
        {QStringLiteral("/recordings"), QStringLiteral("RecordingsScreen")},
        {QStringLiteral("/scheduled"), QStringLiteral("ScheduledScreen")},
        {QStringLiteral("/voice-history"), QStringLiteral("VoiceHistoryScreen")},
        {QStringLiteral("/sms-history"), QStringLiteral("SmsHistoryScreen")},
        {QStringLiteral("/email-history"), QStringLiteral("EmailHistoryScreen")},
        {QStringLiteral("/audio"), QStringLiteral("AudioLibraryScreen")},
    };
    return table;
}

bool isPublicPath(const QString &path)
{
    const auto &table = routeTable();
    // Compares the whole path with the first seven entries only, so /login matches but /login/
    // does not.
    for (int i = 0; i < 7; ++i)
        if (table[i].path == path)
            return true;
    return false;
}

std::optional<QString> redirectFor(const SessionState &session, const QUrl &location, RedirectFlags flags,
                                   const std::function<void()> &consumeWantsAddons)
{
    const QString path = location.path();
    const QUrlQuery query(location);
    const QString verifyPhone = QStringLiteral("/verify-phone");

    // Without a token only the public pages stay open. Any other path sends the user to /login
    // once onboarding has been seen, and to /onboarding otherwise.
    if (!session.token()) {
        if (isPublicPath(path))
            return std::nullopt;
        return flags.onboardingSeen ? QStringLiteral("/login") : QStringLiteral("/onboarding");
    }
    // Signed in but with the phone not verified, every path except /verify-phone, public ones
    // included, goes to /verify-phone.
    if (!session.phoneVerified())
        return path == verifyPhone ? std::nullopt : std::optional<QString>(verifyPhone);
    // Signed in and verified, the user is moved off the public pages and /verify-phone. They go to
    // /addons once if wantsAddons is set, with consumeWantsAddons clearing the flag, and to
    // /dashboard otherwise.
    if (isPublicPath(path) || path == verifyPhone) {
        if (flags.wantsAddons) {
            if (consumeWantsAddons)
                consumeWantsAddons();
            return QStringLiteral("/addons");
        }
        return QStringLiteral("/dashboard");
    }
    // Pages of a channel the session lacks go to /addons.
    if ((path == QLatin1String("/sms") || path == QLatin1String("/sms-history")) && !session.hasSms())
        return QStringLiteral("/addons");
    if ((path == QLatin1String("/email") || path == QLatin1String("/email-branding")
         || path == QLatin1String("/email-history"))
        && !session.hasEmail())
        return QStringLiteral("/addons");
    // /compose has no table entry and works only as a redirect. For example,
    // /compose?mode=sms&schedule=1 gives /sms?schedule=1, and any other mode gives /voice. The
    // next pass checks the result again, including the SMS rule.
    if (path == QLatin1String("/compose")) {
        QString target = query.queryItemValue(QStringLiteral("mode")) == QLatin1String("sms") ? QStringLiteral("/sms")
                                                                                            : QStringLiteral("/voice");
        if (query.queryItemValue(QStringLiteral("schedule")) == QLatin1String("1"))
            target += QStringLiteral("?schedule=1");
        return target;
    }
    return std::nullopt;
}

RouteMatch matchRoute(const QUrl &location)
{
    RouteMatch match;
    match.location = location.toString();
    match.path = location.path();
    const QUrlQuery query(location);
    // Matching compares the path only; the query feeds the parameters.
    for (const auto &entry : routeTable()) {
        if (entry.path != match.path)
            continue;
        match.screen = entry.screen;
        if (entry.path == QLatin1String("/reset-password") || entry.path == QLatin1String("/verify-email"))
            match.params.insert(QStringLiteral("email"),
                                query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded));
        // schedule is true only for the exact value 1; any other value or no value gives false.
        if (entry.path == QLatin1String("/voice") || entry.path == QLatin1String("/sms"))
            match.params.insert(QStringLiteral("schedule"),
                                query.queryItemValue(QStringLiteral("schedule")) == QLatin1String("1"));
        return match;
    }
    // An unknown path returns an empty screen with this error, and the location is kept as given.
    match.error = QStringLiteral("Page not found: %1").arg(match.location);
    return match;
}
