// Sign-in, verification, the account, security, wallet, add-ons, plans and billing.
#include "standin_service.h"
#include "standin_json.h"

#include <cmath>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace standin {

using namespace json;

namespace {
// One row of the plan table. priceMinor is in cents, as money() divides by 100. devPlan turns
// includedMinutes into voice credit at 5 per minute.
struct PlanDef
{
    const char *key;
    const char *name;
    qint64 priceMinor;
    int includedMinutes;
    bool recording;
    bool ads;
    bool ownCallerId;
};

// Row order carries meaning: planJson falls back to the first row for unknown keys and flags only
// the last row as is_highest. Free must therefore stay first and the top plan last.
const PlanDef planDefs[] = {
    {"free", "Free", 0, 0, false, true, false},
    {"starter", "Starter", 1000, 100, true, false, false},
    {"pro", "Pro", 2500, 500, true, false, true},
    {"business", "Business", 5000, 2000, true, false, true},
};

// Linear, case-sensitive match on key that returns nullptr when nothing matches. planJson
// substitutes the free row, devPlan rejects the request, and userJson and callerIdSend treat it as
// a plan without paid features.
const PlanDef *planDef(const QString &key)
{
    for (const PlanDef &p : planDefs)
        if (key == QLatin1String(p.key))
            return &p;
    return nullptr;
}

struct AddonDef
{
    const char *key;
    const char *name;
    qint64 priceMinor;
    const char *blurb;
};

// These keys are the only values addonSubscribe accepts and the only ones that reach
// Account::addons through verifyPayment.
const AddonDef addonDefs[] = {
    {"sms", "Bulk SMS", 500, "Send SMS campaigns to your contacts, with cost estimates and scheduling."},
    {"email", "Bulk Email", 500, "Branded e-mail campaigns with your logo, colours and reply-to address."},
};

// Same lookup as planDef: exact key match, nullptr when absent.
const AddonDef *addonDef(const QString &key)
{
    for (const AddonDef &a : addonDefs)
        if (key == QLatin1String(a.key))
            return &a;
    return nullptr;
}

struct Promo
{
    const char *code;
    const char *sub;
    qint64 amount;
};

// sub names the wallet balance redeemPromo credits. Codes are upper case because redeemPromo
// upper-cases input before comparing. Cash amounts are in cents, so WELCOME5 adds 500, shown as
// $5.00.
const Promo promos[] = {
    {"WELCOME5", "cash", 500},
    {"SMS100", "sms_credit", 100},
    {"VOICE10", "voice_credit", 1000},
};

bool validEmail(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return re.match(s).hasMatch();
}

// Splits cents with integer division and remainder, padding the remainder to two digits. 123456
// gives $1234.56 and 5 gives $0.05.
QString money(qint64 minor)
{
    return QStringLiteral("$%1.%2").arg(minor / 100).arg(minor % 100, 2, 10, QLatin1Char('0'));
}
} // namespace

// Lists the codes in table order; main prints them in its start-up banner.
QStringList promoCodes()
{
    QStringList out;
    for (const Promo &p : promos)
        out << QString::fromLatin1(p.code);
    return out;
}

// An unknown key still yields a full plan object by falling back to the first row, so the user
// object always carries a plan. Only the per-user form adds is_highest; the plan list from plans()
// omits it.
QJsonObject Service::planJson(const QString &key, bool forUser) const
{
    const PlanDef *p = planDef(key);
    if (!p)
        p = &planDefs[0];
    QJsonObject o{{QStringLiteral("key"), QLatin1String(p->key)},
                  {QStringLiteral("name"), QLatin1String(p->name)},
                  {QStringLiteral("price_minor"), p->priceMinor},
                  {QStringLiteral("market"), QStringLiteral("US")},
                  {QStringLiteral("entitlements"),
                   QJsonObject{{QStringLiteral("included_voice_min"), p->includedMinutes},
                               {QStringLiteral("voice_recording"), p->recording},
                               {QStringLiteral("ads_enabled"), p->ads}}}};
    if (forUser)
        o.insert(QStringLiteral("is_highest"), p == &planDefs[std::size(planDefs) - 1]);
    return o;
}

// Builds the client's view of an account. subscription is null for a zero-price or unknown plan
// and "active" with renewsAt otherwise. Empty phone and caller ID become JSON null. The two limits
// are stored as QJsonValue so a cleared limit passes through as null.
QJsonObject Service::userJson(const Account &a) const
{
    const PlanDef *p = planDef(a.planKey);
    QJsonValue subscription = QJsonValue::Null;
    if (p && p->priceMinor > 0)
        subscription = QJsonObject{{QStringLiteral("status"), QStringLiteral("active")},
                                   {QStringLiteral("renews_at"), iso(a.renewsAt)}};
    return QJsonObject{
        {QStringLiteral("id"), a.id},
        {QStringLiteral("name"), a.name},
        {QStringLiteral("email"), a.email},
        {QStringLiteral("phone"), a.phone.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(a.phone)},
        {QStringLiteral("phone_verified"), a.phoneVerified},
        {QStringLiteral("email_verified"), a.emailVerified},
        {QStringLiteral("addons"), QJsonArray::fromStringList(a.addons)},
        {QStringLiteral("plan"), planJson(a.planKey, true)},
        {QStringLiteral("wallet"),
         QJsonObject{{QStringLiteral("balances"),
                      QJsonObject{{QStringLiteral("cash"), a.cash},
                                  {QStringLiteral("sms_credit"), a.smsCredit},
                                  {QStringLiteral("voice_credit"), a.voiceCredit},
                                  {QStringLiteral("reward_points"), a.rewardPoints}}}}},
        {QStringLiteral("subscription"), subscription},
        {QStringLiteral("currency"), QStringLiteral("USD")},
        {QStringLiteral("currency_symbol"), QStringLiteral("$")},
        {QStringLiteral("fx_rate"), 1.0},
        {QStringLiteral("avatar_url"), QJsonValue::Null},
        {QStringLiteral("caller_id"), a.callerId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(a.callerId)},
        {QStringLiteral("own_caller_id"), p && p->ownCallerId},
        {QStringLiteral("two_factor_enabled"), a.twoFactor},
        {QStringLiteral("daily_spend_limit_minor"), a.dailyLimit},
        {QStringLiteral("low_balance_threshold_minor"), a.lowBalance},
        {QStringLiteral("referral_code"), a.referralCode},
        {QStringLiteral("market"), a.market},
        {QStringLiteral("country"), a.country},
    };
}

// Each sign-in appends a new session with a fresh token and leaves earlier ones in place. Repeated
// sign-ins therefore pile up in sessions() until logout or revokeOthers removes them.
Reply Service::issueSession(Account &a, const QString &text)
{
    Session s;
    s.token = newToken();
    s.accountId = a.id;
    s.name = QStringLiteral("Orvinta desktop");
    s.lastUsedAt = now();
    m_sessions.push_back(s);
    return object(QJsonObject{{QStringLiteral("message"), text},
                              {QStringLiteral("token"), QString::fromLatin1(s.token)},
                              {QStringLiteral("user"), userJson(a)}});
}

// ---- sign-in and verification ----

Reply Service::login(Ctx &c)
{
    // Unknown address, wrong password and an account with an empty stored password all get the
    // same 401. The empty-password test stops an empty submitted password from matching an account
    // that has none.
    Account *a = accountByEmail(text(c.body, "email"));
    if (!a || a->password.isEmpty() || text(c.body, "password") != a->password)
        return message(401, QStringLiteral("The email or password is incorrect."));
    // A correct password on an unverified address opens no session. It files a fresh 10-minute
    // code under the lower-cased address and answers 403 with code email_unverified, which tells
    // the client to move to verification.
    if (!a->emailVerified) {
        const QString code = newCode();
        m_emailCodes.insert(a->email.toLower(), Code{code, now().addSecs(600)});
        say(QStringLiteral("[code] e-mail verification for %1: %2").arg(a->email, code));
        return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Please verify your email address first.")},
                                  {QStringLiteral("code"), QStringLiteral("email_unverified")}},
                      403);
    }
    return issueSession(*a, QStringLiteral("Signed in."));
}

// An @ in the identifier selects lookup by e-mail, otherwise by phone. The reply is the same
// whether or not an account exists; only the console line shows which case happened.
Reply Service::otpRequest(Ctx &c)
{
    const QString id = trimmed(c.body, "identifier");
    if (id.isEmpty())
        return fieldError(QStringLiteral("identifier"), QStringLiteral("Enter your email or phone number."));
    Account *a = id.contains(QLatin1Char('@')) ? accountByEmail(id) : accountByPhone(id);
    if (a) {
        const QString code = newCode();
        // The key is the identifier as typed, lower-cased but with inner spaces kept. otpLogin
        // must therefore send the same spelling, or checkCode will not find the code.
        m_otpCodes.insert(id.toLower(), Code{code, now().addSecs(600)});
        say(QStringLiteral("[code] sign-in code for %1: %2").arg(id, code));
    } else {
        say(QStringLiteral("[code] no account for %1; no sign-in code made").arg(id));
    }
    return message(200, QStringLiteral("If an account exists, a code has been sent."));
}

Reply Service::otpLogin(Ctx &c)
{
    const QString id = trimmed(c.body, "identifier");
    Account *a = id.contains(QLatin1Char('@')) ? accountByEmail(id) : accountByPhone(id);
    // Both an unknown identifier and a failed code give the same field error on "code".
    if (!a || !checkCode(m_otpCodes, id.toLower(), trimmed(c.body, "code")))
        return fieldError(QStringLiteral("code"), QStringLiteral("That code is invalid or has expired."));
    // A code sent by e-mail proves the inbox, so it may finish verification below. A phone code
    // does not, so an unverified account signing in by phone is refused with 403.
    if (!a->emailVerified && !id.contains(QLatin1Char('@')))
        return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Please verify your email address first.")},
                                  {QStringLiteral("code"), QStringLiteral("email_unverified")}},
                      403);
    if (a->twoFactor)
        return object(QJsonObject{{QStringLiteral("token"), QJsonValue::Null},
                                  {QStringLiteral("two_factor"), true},
                                  {QStringLiteral("message"), QStringLiteral("Two-factor authentication is required.")}});
    if (id.contains(QLatin1Char('@')))
        a->emailVerified = true; // the code reached that inbox
    return issueSession(*a, QStringLiteral("Signed in."));
}

// Collects every field problem into one 422 response, keyed by field with an array of messages per
// field, instead of stopping at the first. Spaces are stripped from the phone before it is checked
// and stored.
Reply Service::registerUser(Ctx &c)
{
    const QString name = trimmed(c.body, "name");
    const QString email = trimmed(c.body, "email");
    const QString password = text(c.body, "password");
    QString phone = trimmed(c.body, "phone");
    phone.remove(QLatin1Char(' '));
    QJsonObject errors;
    if (name.isEmpty())
        errors.insert(QStringLiteral("name"), QJsonArray{QStringLiteral("The name field is required.")});
    // Uniqueness is checked only for a well-formed address, so each field reports at most one
    // message.
    if (!validEmail(email))
        errors.insert(QStringLiteral("email"), QJsonArray{QStringLiteral("The email must be a valid email address.")});
    else if (accountByEmail(email))
        errors.insert(QStringLiteral("email"), QJsonArray{QStringLiteral("The email has already been taken.")});
    if (password.size() < 8)
        errors.insert(QStringLiteral("password"), QJsonArray{QStringLiteral("The password must be at least 8 characters.")});
    // Phone is optional. When present it needs at least 7 digits and must not belong to another
    // account, and the message names whichever test failed.
    if (!phone.isEmpty() && (digitCount(phone) < 7 || accountByPhone(phone)))
        errors.insert(QStringLiteral("phone"), QJsonArray{digitCount(phone) < 7 ? QStringLiteral("The phone number is not valid.")
                                                                              : QStringLiteral("The phone has already been taken.")});
    if (!errors.isEmpty())
        return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("The given data was invalid.")},
                                  {QStringLiteral("errors"), errors}},
                      422);
    // The new account starts with 10 SMS and 100 voice credit. Only the SMS grant is written to
    // the activity list. The referral code is ORV plus the id, so id 42 gives ORV42.
    auto a = std::make_unique<Account>();
    a->id = nextId();
    a->name = name;
    a->email = email;
    a->password = password;
    a->phone = phone;
    a->referralCode = QStringLiteral("ORV%1").arg(a->id);
    // The renewal date is set even on the free plan; userJson shows it only once a paid plan is
    // chosen.
    a->renewsAt = now().addDays(30);
    a->smsCredit = 10;
    a->voiceCredit = 100;
    a->branding = QJsonObject{{QStringLiteral("brand_name"), name}, {QStringLiteral("is_custom"), false},
                              {QStringLiteral("default_from"), QStringLiteral("campaigns@mail.orvinta.test")},
                              {QStringLiteral("primary_color"), QStringLiteral("#6366F1")},
                              {QStringLiteral("accent_color"), QStringLiteral("#F97316")}};
    a->stats = QJsonObject{{QStringLiteral("voice_calls"), 0}, {QStringLiteral("sms_sent"), 0},
                           {QStringLiteral("emails_sent"), 0}, {QStringLiteral("tts_used"), 0}};
    addActivity(*a, QStringLiteral("grant"), QStringLiteral("sms_credit"), true, 10);
    addNotification(*a, QStringLiteral("reward"), QStringLiteral("Welcome to Orvinta! 10 SMS credits are on us."));
    // Registration opens no session. The client must call verifyEmail with this code, which then
    // signs the user in.
    const QString code = newCode();
    m_emailCodes.insert(email.toLower(), Code{code, now().addSecs(600)});
    say(QStringLiteral("[code] e-mail verification for %1: %2").arg(email, code));
    // m_accounts owns each Account through unique_ptr. The Account pointers handed out by lookups
    // and Ctx point into these objects.
    m_accounts.push_back(std::move(a));
    return message(201, QStringLiteral("Account created. Check your email for a verification code."));
}

Reply Service::verifyEmail(Ctx &c)
{
    Account *a = accountByEmail(text(c.body, "email"));
    // The code is looked up under the stored address lower-cased, matching the key that
    // registerUser, login and resendCode use.
    if (!a || !checkCode(m_emailCodes, a->email.toLower(), text(c.body, "code")))
        return fieldError(QStringLiteral("code"), QStringLiteral("That code is invalid or has expired."));
    a->emailVerified = true;
    return issueSession(*a, QStringLiteral("Email verified."));
}

Reply Service::resendCode(Ctx &c)
{
    Account *a = accountByEmail(text(c.body, "email"));
    if (a && !a->emailVerified) {
        const QString code = newCode();
        m_emailCodes.insert(a->email.toLower(), Code{code, now().addSecs(600)});
        say(QStringLiteral("[code] e-mail verification for %1: %2").arg(a->email, code));
    }
    return message(200, QStringLiteral("A new code has been sent."));
}

Reply Service::forgotPassword(Ctx &c)
{
    const QString email = trimmed(c.body, "email");
    if (!validEmail(email))
        return fieldError(QStringLiteral("email"), QStringLiteral("Please enter a valid email."));
    if (Account *a = accountByEmail(email)) {
        const QString code = newCode();
        m_resetCodes.insert(a->email.toLower(), Code{code, now().addSecs(600)});
        say(QStringLiteral("[code] password reset for %1: %2").arg(a->email, code));
    }
    return message(200, QStringLiteral("If an account exists, a reset code has been sent."));
}

Reply Service::resetPassword(Ctx &c)
{
    const QString password = text(c.body, "password");
    if (password.size() < 8)
        return fieldError(QStringLiteral("password"), QStringLiteral("The password must be at least 8 characters."));
    if (password != text(c.body, "password_confirmation"))
        return fieldError(QStringLiteral("password"), QStringLiteral("The password confirmation does not match."));
    Account *a = accountByEmail(text(c.body, "email"));
    if (!a || !checkCode(m_resetCodes, a->email.toLower(), text(c.body, "code")))
        return fieldError(QStringLiteral("code"), QStringLiteral("That code is invalid or has expired."));
    a->password = password;
    a->emailVerified = true;
    return message(200, QStringLiteral("Your password has been reset."));
}

Reply Service::phoneSend(Ctx &c)
{
    Account &a = *c.account;
    QString phone = c.body.contains(QStringLiteral("phone")) ? trimmed(c.body, "phone") : a.phone;
    phone.remove(QLatin1Char(' '));
    if (digitCount(phone) < 7)
        return fieldError(QStringLiteral("phone"), QStringLiteral("Enter a valid phone number."));
    if (Account *other = accountByPhone(phone); other && other != &a)
        return fieldError(QStringLiteral("phone"), QStringLiteral("This phone number is already in use."));
    // Any method other than "call", including none, is treated as SMS.
    const QString method = text(c.body, "method") == QLatin1String("call") ? QStringLiteral("call") : QStringLiteral("sms");
    const QString code = newCode();
    m_phoneCodes.insert(QString::number(a.id), Code{code, now().addSecs(600)});
    // The new number is held apart until phoneVerify, so a number that is never confirmed never
    // replaces the account's phone.
    m_pendingPhone.insert(a.id, phone);
    say(QStringLiteral("[code] phone verification for %1 (by %2): %3").arg(phone, method, code));
    return message(200, method == QLatin1String("call") ? QStringLiteral("We are calling %1 with your code.").arg(phone)
                                                        : QStringLiteral("A verification code has been sent to %1.").arg(phone));
}

Reply Service::phoneVerify(Ctx &c)
{
    Account &a = *c.account;
    // take() below removes the pending number, so a second verify with the same code fails at the
    // contains() test.
    if (!m_pendingPhone.contains(a.id) || !checkCode(m_phoneCodes, QString::number(a.id), text(c.body, "code")))
        return fieldError(QStringLiteral("code"), QStringLiteral("That code is invalid or has expired."));
    a.phone = m_pendingPhone.take(a.id);
    a.phoneVerified = true;
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Phone verified.")}, {QStringLiteral("user"), userJson(a)}});
}

Reply Service::logout(Ctx &c)
{
    // The token is copied first because c.session points into m_sessions, which erase_if
    // rearranges.
    const QByteArray token = c.session->token;
    std::erase_if(m_sessions, [&](const Session &s) { return s.token == token; });
    return message(200, QStringLiteral("Signed out."));
}

Reply Service::enable2fa(Ctx &c)
{
    if (c.account->twoFactor)
        return error(422, QStringLiteral("Two-factor authentication is already enabled."));
    static const char base32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString secret;
    for (int i = 0; i < 16; ++i)
        secret += QLatin1Char(base32[QRandomGenerator::system()->bounded(32)]);
    // No authenticator runs here: the code that confirms the set-up is shown on the console.
    const QString code = newCode();
    m_twoFactorCodes.insert(QString::number(c.account->id), Code{code, now().addSecs(600)});
    say(QStringLiteral("[code] two-factor confirmation for %1: %2").arg(c.account->email, code));
    return object(QJsonObject{{QStringLiteral("secret"), secret},
                              {QStringLiteral("otpauth_url"),
                               QStringLiteral("otpauth://totp/Orvinta:%1?secret=%2&issuer=Orvinta").arg(c.account->email, secret)}});
}

Reply Service::confirm2fa(Ctx &c)
{
    // The two-factor flag is set only after the console code matches.
    if (!checkCode(m_twoFactorCodes, QString::number(c.account->id), text(c.body, "code")))
        return error(422, QStringLiteral("Invalid code"));
    c.account->twoFactor = true;
    return message(200, QStringLiteral("Two-factor authentication enabled."));
}

Reply Service::disable2fa(Ctx &c)
{
    // Requires the current password; it does not check that two-factor was on.
    if (text(c.body, "password") != c.account->password)
        return error(422, QStringLiteral("The password is incorrect."));
    c.account->twoFactor = false;
    return message(200, QStringLiteral("Two-factor authentication disabled."));
}

// ---- the account ----

Reply Service::me(Ctx &c)
{
    // Returns the same user object that sign-in and most updates embed.
    return object(userJson(*c.account));
}

Reply Service::deleteMe(Ctx &c)
{
    const qint64 id = c.account->id;
    std::erase_if(m_sessions, [&](const Session &s) { return s.accountId == id; });
    std::erase_if(m_calls, [&](const Call &k) { return k.accountId == id; });
    std::erase_if(m_accounts, [&](const std::unique_ptr<Account> &a) { return a->id == id; });
    return message(200, QStringLiteral("Your account has been deleted."));
}

Reply Service::updateProfile(Ctx &c)
{
    const QString name = trimmed(c.body, "name");
    if (name.isEmpty() || name.size() > 120)
        return fieldError(QStringLiteral("name"), QStringLiteral("Enter a name of up to 120 characters."));
    c.account->name = name;
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Profile updated.")},
                              {QStringLiteral("user"), userJson(*c.account)}});
}

Reply Service::changePassword(Ctx &c)
{
    if (text(c.body, "current_password") != c.account->password)
        return fieldError(QStringLiteral("current_password"), QStringLiteral("The current password is incorrect."));
    const QString next = text(c.body, "new_password");
    if (next.size() < 8)
        return fieldError(QStringLiteral("new_password"), QStringLiteral("The new password must be at least 8 characters."));
    if (next != text(c.body, "new_password_confirmation"))
        return fieldError(QStringLiteral("new_password"), QStringLiteral("The password confirmation does not match."));
    c.account->password = next;
    return message(200, QStringLiteral("Password updated."));
}

Reply Service::reportCountry(Ctx &c)
{
    const QString code = trimmed(c.body, "country").toUpper();
    static const QRegularExpression re(QStringLiteral("^[A-Z]{2}$"));
    if (!re.match(code).hasMatch())
        return fieldError(QStringLiteral("country"), QStringLiteral("Unknown country."));
    c.account->country = code;
    return message(200, QStringLiteral("Country saved."));
}

Reply Service::callerIdSend(Ctx &c)
{
    const PlanDef *p = planDef(c.account->planKey);
    if (!p || !p->ownCallerId)
        return upgradeRequired(QStringLiteral("Your plan does not include your own caller ID."));
    if (c.account->phone.isEmpty())
        return message(422, QStringLiteral("Add a phone number to your account first."));
    const QString method = text(c.body, "method") == QLatin1String("call") ? QStringLiteral("call") : QStringLiteral("sms");
    const QString code = newCode();
    m_callerIdCodes.insert(QString::number(c.account->id), Code{code, now().addSecs(600)});
    say(QStringLiteral("[code] caller ID verification for %1 (by %2): %3").arg(c.account->phone, method, code));
    return message(200, method == QLatin1String("call") ? QStringLiteral("We are calling %1 with your code.").arg(c.account->phone)
                                                        : QStringLiteral("A verification code has been sent to %1.").arg(c.account->phone));
}

Reply Service::callerIdVerify(Ctx &c)
{
    if (!checkCode(m_callerIdCodes, QString::number(c.account->id), text(c.body, "code")))
        return fieldError(QStringLiteral("code"), QStringLiteral("That code is invalid or has expired."));
    // The caller ID is the phone as it stands when the code is checked, not when it was sent.
    c.account->callerId = c.account->phone;
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Caller ID verified.")},
                              {QStringLiteral("user"), userJson(*c.account)}});
}

Reply Service::callerIdRemove(Ctx &c)
{
    c.account->callerId.clear();
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Caller ID removed.")},
                              {QStringLiteral("user"), userJson(*c.account)}});
}

Reply Service::stats(Ctx &c)
{
    return record(c.account->stats);
}

Reply Service::sessions(Ctx &c)
{
    QJsonArray out;
    for (const Session &s : m_sessions)
        if (s.accountId == c.account->id)
            out.append(QJsonObject{{QStringLiteral("name"), s.name},
                                   {QStringLiteral("current"), &s == c.session},
                                   {QStringLiteral("last_used_at"), iso(s.lastUsedAt)}});
    return list(out);
}

Reply Service::revokeOthers(Ctx &c)
{
    const QByteArray mine = c.session->token;
    const qint64 id = c.account->id;
    // The count comes from the size before and after. With three sessions for this account,
    // revoked is 2.
    const auto before = m_sessions.size();
    std::erase_if(m_sessions, [&](const Session &s) { return s.accountId == id && s.token != mine; });
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Other sessions signed out.")},
                              {QStringLiteral("revoked"), qint64(before - m_sessions.size())}});
}

Reply Service::devices(Ctx &c)
{
    return list(c.account->devices);
}

Reply Service::deleteDevice(Ctx &c)
{
    // The device is chosen by the first id from the request path.
    return removeRecord(c.account->devices, c.ids.value(0), QStringLiteral("Device not found."),
                        QStringLiteral("Device removed."));
}

Reply Service::calendarStatus(Ctx &c)
{
    QJsonObject o{{QStringLiteral("connected"), c.account->calendarConnected},
                  {QStringLiteral("provider"), QStringLiteral("google")}};
    if (c.account->calendarConnected)
        o.insert(QStringLiteral("email"), c.account->email);
    return record(o);
}

Reply Service::calendarConnect(Ctx &c)
{
    // There is no consent page to come back from, so the connection is made at once.
    c.account->calendarConnected = true;
    return object(QJsonObject{{QStringLiteral("url"), QStringLiteral("http://127.0.0.1:%1/calendar/consent").arg(m_port)}});
}

Reply Service::calendarDisconnect(Ctx &c)
{
    c.account->calendarConnected = false;
    return message(200, QStringLiteral("Calendar disconnected."));
}

Reply Service::calendarSync(Ctx &c)
{
    if (!c.account->calendarConnected)
        return message(422, QStringLiteral("Connect your calendar first."));
    const QDateTime t = now();
    const QString titles[] = {QStringLiteral("Team stand-up"), QStringLiteral("Client review")};
    int created = 0;
    for (int i = 0; i < 2; ++i) {
        c.account->reminders.prepend(QJsonObject{{QStringLiteral("id"), nextId()},
                                                 {QStringLiteral("channel"), QStringLiteral("sms")},
                                                 {QStringLiteral("message"), titles[i] + QStringLiteral(" starts in 15 minutes.")},
                                                 {QStringLiteral("remind_at_utc"), iso(t.addDays(i + 1))},
                                                 {QStringLiteral("to_number"), c.account->phone},
                                                 {QStringLiteral("status"), QStringLiteral("pending")},
                                                 {QStringLiteral("source"), QStringLiteral("calendar")}});
        ++created;
    }
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Calendar synced.")}, {QStringLiteral("created"), created}});
}

// ---- wallet, payments, add-ons, plans, billing ----

Reply Service::setLimits(Ctx &c)
{
    // Each limit may be absent or null, which clears it, or a whole number from 0 to 1e9. For
    // example, 12.5 and -1 are rejected. Both values are checked before either is stored, so a bad
    // second value leaves the first unchanged.
    const QJsonValue daily = c.body.value(QStringLiteral("daily_spend_limit_minor"));
    const QJsonValue low = c.body.value(QStringLiteral("low_balance_threshold_minor"));
    for (const QJsonValue &v : {daily, low})
        if (!(v.isNull() || v.isUndefined())
            && (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 1e9 || v.toDouble() != std::trunc(v.toDouble())))
            return message(422, QStringLiteral("Limits must be whole amounts of zero or more."));
    c.account->dailyLimit = daily.isDouble() ? QJsonValue(daily.toInteger()) : QJsonValue(QJsonValue::Null);
    c.account->lowBalance = low.isDouble() ? QJsonValue(low.toInteger()) : QJsonValue(QJsonValue::Null);
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Limits saved.")},
                              {QStringLiteral("user"), userJson(*c.account)}});
}

Reply Service::topUp(Ctx &c)
{
    const QJsonValue v = c.body.value(QStringLiteral("amount_minor"));
    // A missing or non-number amount becomes -1 and gets the minimum-amount message. Qt's
    // toInteger also returns the default -1 for a fractional number.
    const qint64 amount = v.isDouble() ? v.toInteger(-1) : -1;
    if (amount < 100)
        return error(422, QStringLiteral("The minimum top-up is $1.00."));
    // The range is 100 to 1,000,000 cents, that is $1.00 to $10,000.00.
    if (amount > 1000000)
        return error(422, QStringLiteral("The maximum top-up is $10,000.00."));
    // No payment page can be completed here, so the payment succeeds at once.
    Account &a = *c.account;
    // TOP references are never put in pendingPayments, so verifyPayment answers 404 for them; the
    // balance is credited here instead.
    const QString reference = QStringLiteral("TOP-%1").arg(nextId());
    a.cash += amount;
    addActivity(a, QStringLiteral("topup"), QStringLiteral("cash"), true, amount);
    addNotification(a, QStringLiteral("payment"), QStringLiteral("Top-up of %1 received.").arg(money(amount)));
    // Braced-list elements are evaluated in order, so invoice_no reads m_lastId after nextId() has
    // run for the id.
    a.invoices.prepend(QJsonObject{{QStringLiteral("id"), nextId()},
                                   {QStringLiteral("invoice_no"), QStringLiteral("INV-%1").arg(m_lastId)},
                                   {QStringLiteral("description"), QStringLiteral("Wallet top-up")},
                                   {QStringLiteral("amount"), money(amount)},
                                   {QStringLiteral("amount_minor"), amount},
                                   {QStringLiteral("status"), QStringLiteral("success")},
                                   {QStringLiteral("date"), iso(now())}});
    return object(QJsonObject{{QStringLiteral("authorization_url"), QStringLiteral("http://127.0.0.1:%1/pay/%2").arg(m_port).arg(reference)},
                              {QStringLiteral("reference"), reference}});
}

Reply Service::redeemPromo(Ctx &c)
{
    // Trimming and upper-casing make the code case-insensitive, so " welcome5 " matches WELCOME5.
    const QString code = trimmed(c.body, "code").toUpper();
    Account &a = *c.account;
    for (const Promo &p : promos) {
        if (code != QLatin1String(p.code))
            continue;
        // Each code can be used once per account; the redeemed list is per account, not global.
        if (a.redeemedPromos.contains(code))
            return error(422, QStringLiteral("This promo code has already been used."));
        a.redeemedPromos << code;
        const QString sub = QLatin1String(p.sub);
        // Any sub other than cash or sms_credit falls through to voice credit.
        if (sub == QLatin1String("cash"))
            a.cash += p.amount;
        else if (sub == QLatin1String("sms_credit"))
            a.smsCredit += p.amount;
        else
            a.voiceCredit += p.amount;
        addActivity(a, QStringLiteral("reward"), sub, true, p.amount);
        addNotification(a, QStringLiteral("reward"), QStringLiteral("Promo code %1 applied.").arg(code));
        return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Promo applied.")},
                                  {QStringLiteral("redeemed"), QJsonObject{{QStringLiteral("amount"), p.amount},
                                                                          {QStringLiteral("sub"), sub}}}});
    }
    return error(422, QStringLiteral("Invalid or expired promo code"));
}

Reply Service::activity(Ctx &c)
{
    return list(c.account->activity);
}

Reply Service::verifyPayment(Ctx &c)
{
    Account &a = *c.account;
    const QString reference = trimmed(c.body, "reference");
    // take() removes the reference, so verifying it a second time answers 404. The add-on is added
    // only if it is missing, but each successful verify writes an invoice.
    if (!a.pendingPayments.contains(reference))
        return message(404, QStringLiteral("Unknown payment reference."));
    const QString key = a.pendingPayments.take(reference);
    const AddonDef *d = addonDef(key);
    if (!a.addons.contains(key))
        a.addons << key;
    a.invoices.prepend(QJsonObject{{QStringLiteral("id"), nextId()},
                                   {QStringLiteral("invoice_no"), QStringLiteral("INV-%1").arg(m_lastId)},
                                   {QStringLiteral("description"), QStringLiteral("%1 add-on (monthly)").arg(QLatin1String(d->name))},
                                   {QStringLiteral("amount"), money(d->priceMinor)},
                                   {QStringLiteral("amount_minor"), d->priceMinor},
                                   {QStringLiteral("status"), QStringLiteral("success")},
                                   {QStringLiteral("date"), iso(now())}});
    return object(QJsonObject{{QStringLiteral("status"), QStringLiteral("success")},
                              {QStringLiteral("reference"), reference},
                              {QStringLiteral("user"), userJson(a)}});
}

Reply Service::addonSubscribe(Ctx &c)
{
    // Unknown keys get 422, and an active add-on answers already true with no reference. Otherwise
    // a new ADD reference maps to the key until verifyPayment; two calls leave two references.
    const QString key = trimmed(c.body, "key");
    if (!addonDef(key))
        return message(422, QStringLiteral("Unknown add-on."));
    if (c.account->addons.contains(key))
        return object(QJsonObject{{QStringLiteral("already"), true}});
    const QString reference = QStringLiteral("ADD-%1").arg(nextId());
    c.account->pendingPayments.insert(reference, key);
    return object(QJsonObject{{QStringLiteral("already"), false},
                              {QStringLiteral("authorization_url"), QStringLiteral("http://127.0.0.1:%1/pay/%2").arg(m_port).arg(reference)},
                              {QStringLiteral("reference"), reference}});
}

Reply Service::addonCancel(Ctx &c)
{
    const QString key = trimmed(c.body, "key");
    // Removes the add-on at once, with no invoice or credit.
    if (!c.account->addons.contains(key))
        return message(422, QStringLiteral("This add-on is not active."));
    c.account->addons.removeAll(key);
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Add-on cancelled.")},
                              {QStringLiteral("user"), userJson(*c.account)}});
}

Reply Service::addons(Ctx &c)
{
    QJsonArray items;
    for (const AddonDef &d : addonDefs)
        items.append(QJsonObject{{QStringLiteral("key"), QLatin1String(d.key)},
                                 {QStringLiteral("name"), QLatin1String(d.name)},
                                 {QStringLiteral("price_minor"), d.priceMinor},
                                 {QStringLiteral("blurb"), QLatin1String(d.blurb)}});
    // Besides the catalogue, the reply carries the account's active keys so the client can mark
    // them.
    return list(items, QJsonObject{{QStringLiteral("active"), QJsonArray::fromStringList(c.account->addons)}});
}

Reply Service::devPlan(Ctx &c)
{
    const QString key = trimmed(c.body, "key");
    const PlanDef *p = planDef(key);
    if (!p)
        return message(422, QStringLiteral("Unknown plan."));
    Account &a = *c.account;
    if (a.planKey != key && p->includedMinutes > 0) {
        a.voiceCredit += p->includedMinutes * 5;
        addActivity(a, QStringLiteral("grant"), QStringLiteral("voice_credit"), true, p->includedMinutes * 5);
    }
    a.planKey = key;
    a.renewsAt = now().addDays(30);
    // Moving to a plan without its own caller ID drops any verified one, matching the gate in
    // callerIdSend.
    if (!p->ownCallerId)
        a.callerId.clear();
    return object(QJsonObject{{QStringLiteral("message"), QStringLiteral("Plan updated.")}, {QStringLiteral("user"), userJson(a)}});
}

Reply Service::plans(Ctx &)
{
    // Rows come out in table order through planJson with forUser false, so none carries
    // is_highest.
    QJsonArray items;
    for (const PlanDef &p : planDefs)
        items.append(planJson(QLatin1String(p.key), false));
    return list(items);
}

Reply Service::billingHistory(Ctx &c)
{
    return list(c.account->invoices);
}

Reply Service::invoicePdf(Ctx &c)
{
    // The invoice is matched by the first id from the request path.
    const qsizetype i = indexOf(c.account->invoices, c.ids.value(0));
    if (i < 0)
        return message(404, QStringLiteral("Invoice not found."));
    const QJsonObject inv = c.account->invoices.at(i).toObject();
    // The date line keeps only the first ten characters of the stored date string.
    const QByteArray pdf = minimalPdf({QStringLiteral("Orvinta invoice %1").arg(inv.value(QStringLiteral("invoice_no")).toString()),
                                       QStringLiteral("Billed to: %1 <%2>").arg(c.account->name, c.account->email),
                                       inv.value(QStringLiteral("description")).toString(),
                                       QStringLiteral("Amount: %1").arg(inv.value(QStringLiteral("amount")).toString()),
                                       QStringLiteral("Date: %1").arg(inv.value(QStringLiteral("date")).toString().left(10)),
                                       QStringLiteral("Status: %1").arg(inv.value(QStringLiteral("status")).toString())});
    // Raw bytes with their own content type, unlike the JSON helpers used elsewhere.
    return Reply{200, pdf, "application/pdf"};
}

// Builds a one-page PDF 1.4 that prints each line in Helvetica 14 from (72, 760) with 18-point
// leading; T* steps to the next line. Text is converted to Latin-1. Backslash is escaped first so
// the escapes added for parentheses are not doubled, and parentheses are escaped because they
// delimit PDF strings.
QByteArray minimalPdf(const QStringList &lines)
{
    QByteArray content = "BT /F1 14 Tf 72 760 Td 18 TL\n";
    for (const QString &line : lines) {
        QByteArray t = line.toLatin1();
        t.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        content += "(" + t + ") Tj T*\n";
    }
    content += "ET\n";
    // Object number i+1 is the list position, which the 2 0 R, 3 0 R, 4 0 R and 5 0 R references
    // rely on, so the order must stay.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Each object's starting byte offset is recorded for the xref table.
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // The count is objects + 1, here 6, because entry 0 is the required free-list head. Every
    // entry is 20 bytes, the space before \n included.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype off : offsets)
        out += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the byte offset where the xref keyword begins, saved before it was appended.
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace standin
