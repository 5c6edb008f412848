/*
 * Pure functions behind the kit's views: avatar initials, checks on a plan JSON object, image
 * address validation, the wide/narrow layout split, the navigation destinations and which label
 * each layout lights, the quick actions and menu drawer built from the user's add-on keys, and the
 * fixed support and legal texts. Static tables are built once on first use and returned by
 * reference. The toVariant overloads turn the structs into the maps the views read, so their key
 * names are what QML binds to.
 */
#include "widgets/kit/kit_logic.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QVariantMap>

namespace kit {

namespace {
// These fill the %1 placeholders of the document texts below.
const QString kSupportEmail = QStringLiteral("support@orvinta.com");
const QString kPrivacyEmail = QStringLiteral("privacy@orvinta.com");
const QString kLegalEmail = QStringLiteral("legal@orvinta.com");
const QString kRightsNotice = QStringLiteral("© 2026 Orvinta. All rights reserved.");

QString firstCluster(const QString &word)
{
    // Grapheme boundaries keep a letter together with its combining marks, or a multi-unit emoji
    // whole, instead of cutting after the first UTF-16 unit.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const int end = finder.toNextBoundary();
    // If the finder reports no next boundary (it returns -1), one code unit is taken.
    return word.left(end > 0 ? end : 1);
}
} // namespace

QString initials(const QString &name)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Any run of whitespace splits the name and empty parts are dropped, so "  ada   de  lovelace
    // " gives "AL"; middle words are ignored.
    const QStringList parts = name.trimmed().split(space, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    // A single word gives one character, e.g. "ada" gives "A".
    if (parts.size() == 1)
        return firstCluster(parts.first()).toUpper();
    return (firstCluster(parts.first()) + firstCluster(parts.last())).toUpper();
}

bool isHighest(const std::optional<QJsonObject> &plan)
{
    if (!plan)
        return false;
    // Only a JSON boolean counts: "true" as a string or 1 as a number leaves the plan not highest.
    const QJsonValue v = plan->value(QStringLiteral("is_highest"));
    return v.isBool() && v.toBool();
}

Promo promoFor(const std::optional<QJsonObject> &plan)
{
    // A top plan maps to Addons; no plan, or any other plan, maps to Premium.
    return isHighest(plan) ? Promo::Addons : Promo::Premium;
}

QString planName(const std::optional<QJsonObject> &plan)
{
    if (plan) {
        const QJsonValue name = plan->value(QStringLiteral("name"));
        if (name.isString())
            return name.toString();
        // A name sent as a number is still shown as text.
        if (name.isDouble())
            return QJsonValue(name).toVariant().toString();
    }
    // Also reached for a name that is null, a boolean, an object or absent; a numeric name such as
    // 3 comes back above as "3".
    return QStringLiteral("Free");
}

bool isImageAddress(const QString &url)
{
    // Strict mode makes a malformed address invalid instead of repairing it. The trimmed text is
    // checked, matching the trimmed address the image fetch requests.
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isWide(qreal windowWidth)
{
    // The bound is inclusive: 900 is wide and 899.5 is narrow.
    return windowWidth >= kWideMinWidth;
}

const QList<NavItem> &navItems()
{
    // litLabel indexes this list directly, so reordering it changes which tile each index lights.
    static const QList<NavItem> items = {
        {QStringLiteral("Home"), QStringLiteral("grid_view"), QStringLiteral("grid_view"), QStringLiteral("/dashboard")},
        {QStringLiteral("Wallet"), QStringLiteral("account_balance_wallet"), QStringLiteral("account_balance_wallet"),
         QStringLiteral("/wallet")},
        {QStringLiteral("Plans"), QStringLiteral("workspace_premium"), QStringLiteral("workspace_premium"),
         QStringLiteral("/plans")},
        {QStringLiteral("Contacts"), QStringLiteral("contacts"), QStringLiteral("contacts"), QStringLiteral("/contacts")},
    };
    return items;
}

QString litLabel(int index, qreal windowWidth)
{
    if (isWide(windowWidth)) {
        // Any index outside 0..3, including -1, lights the rail's account tile, e.g. litLabel(7,
        // 1200) gives "Account & security".
        if (index >= 0 && index < navItems().size())
            return navItems()[index].label;
        return QStringLiteral("Account & security");
    }
    // Only Home, Wallet and Contacts have bar tabs, so index 2, -1 or any other index lights
    // nothing. The index is checked here before it reads the list.
    if (index == 0 || index == 1 || index == 3)
        return navItems()[index].label;
    return {};
}

const QStringList &barSlots()
{
    // The slot order differs from navItems: Contacts sits second, and two slots, New and Menu, are
    // not destinations.
    static const QStringList bar = {QStringLiteral("Home"), QStringLiteral("Contacts"), QStringLiteral("New"),
                                      QStringLiteral("Wallet"), QStringLiteral("Menu")};
    return bar;
}

QList<QuickAction> quickActions(const QStringList &addons)
{
    QList<QuickAction> out;
    // The order is fixed: Voice Calls, Bulk SMS if present, Text-to-Speech, then Bulk Email if
    // present. No add-ons leave two actions; both add-ons give four.
    out << QuickAction{QStringLiteral("campaign"), QStringLiteral("Voice Calls"),
                       QStringLiteral("TTS, saved voice or your own audio"), QStringLiteral("/voice"), gradient::Sunset};
    // contains compares case-sensitively, so a key of "SMS" does not add the action.
    if (addons.contains(QStringLiteral("sms")))
        out << QuickAction{QStringLiteral("sms"), QStringLiteral("Bulk SMS"), QStringLiteral("AI drafting & voice dictation"),
                           QStringLiteral("/sms"), gradient::Brand};
    out << QuickAction{QStringLiteral("record_voice_over"), QStringLiteral("Text-to-Speech"),
                       QStringLiteral("Generate & save reusable voices"), QStringLiteral("/tts"), gradient::Prism};
    if (addons.contains(QStringLiteral("email")))
        out << QuickAction{QStringLiteral("alternate_email"), QStringLiteral("Bulk Email"),
                           QStringLiteral("Branded campaigns via Brevo"), QStringLiteral("/email"), gradient::Mint};
    return out;
}

QList<MenuItem> menuItems(const QStringList &addons, bool highest, const QString &path)
{
    const bool sms = addons.contains(QStringLiteral("sms"));
    const bool email = addons.contains(QStringLiteral("email"));
    using namespace tone;
    // These are local copies of the tone values used by the entries below; sections and the
    // version line take Indigo directly.
    const Tone orange = Orange, indigo = Indigo, violet = Violet, cyan = Cyan, green = Positive, magenta = Magenta,
               amber = Caution;
    QList<MenuItem> out;
    // Sections carry only a label: their icon, route and action stay empty and they are never lit.
    auto section = [&](const QString &label) { out << MenuItem{MenuItem::Section, label, {}, Indigo, {}, {}, false}; };
    auto go = [&](bool shown, const QString &label, const QString &icon, Tone color, const QString &route) {
        if (!shown)
            return;
        // An entry lights only when the current path equals its route exactly, so "/voice/" lights
        // nothing.
        bool lit = path == route;
        // The branding page lights the Bulk Email entry as well.
        if (route == QLatin1String("/email") && path == QLatin1String("/email-branding"))
            lit = true;
        out << MenuItem{MenuItem::Entry, label, icon, color, route, {}, lit};
    };
    // Action entries have no route, so they never light. Their keys, other than "rate", are the
    // keys that document accepts.
    auto act = [&](const QString &label, const QString &icon, Tone color, const QString &action) {
        out << MenuItem{MenuItem::Entry, label, icon, color, {}, action, false};
    };
    section(QStringLiteral("Create"));
    go(true, QStringLiteral("Voice Calls"), QStringLiteral("campaign"), orange, QStringLiteral("/voice"));
    // An entry for a missing add-on is left out of the list entirely rather than shown disabled.
    go(sms, QStringLiteral("Bulk SMS"), QStringLiteral("sms"), indigo, QStringLiteral("/sms"));
    go(true, QStringLiteral("Text-to-Speech"), QStringLiteral("record_voice_over"), violet, QStringLiteral("/tts"));
    go(email, QStringLiteral("Bulk Email"), QStringLiteral("alternate_email"), cyan, QStringLiteral("/email"));
    section(QStringLiteral("History & tracking"));
    go(true, QStringLiteral("Scheduled"), QStringLiteral("schedule"), orange, QStringLiteral("/scheduled"));
    go(true, QStringLiteral("Voice history"), QStringLiteral("phone"), indigo, QStringLiteral("/voice-history"));
    go(sms, QStringLiteral("SMS history"), QStringLiteral("sms"), green, QStringLiteral("/sms-history"));
    go(email, QStringLiteral("Email history"), QStringLiteral("alternate_email"), violet, QStringLiteral("/email-history"));
    go(true, QStringLiteral("Call recordings"), QStringLiteral("equalizer"), indigo, QStringLiteral("/recordings"));
    go(true, QStringLiteral("Audio library"), QStringLiteral("library_music"), magenta, QStringLiteral("/audio"));
    section(QStringLiteral("Navigate"));
    go(true, QStringLiteral("Home"), QStringLiteral("grid_view"), indigo, QStringLiteral("/dashboard"));
    go(true, QStringLiteral("Wallet & balances"), QStringLiteral("account_balance_wallet"), green, QStringLiteral("/wallet"));
    go(true, QStringLiteral("Contacts"), QStringLiteral("contacts"), violet, QStringLiteral("/contacts"));
    go(true, QStringLiteral("Reminders"), QStringLiteral("alarm"), magenta, QStringLiteral("/reminders"));
    // This entry is hidden for a user already on the top plan.
    go(!highest, QStringLiteral("Plans & upgrade"), QStringLiteral("workspace_premium"), orange, QStringLiteral("/plans"));
    go(true, QStringLiteral("Add-ons"), QStringLiteral("extension"), magenta, QStringLiteral("/addons"));
    go(true, QStringLiteral("Billing & invoices"), QStringLiteral("receipt_long"), green, QStringLiteral("/billing"));
    section(QStringLiteral("Support & legal"));
    act(QStringLiteral("Help & support"), QStringLiteral("help"), indigo, QStringLiteral("help"));
    act(QStringLiteral("Privacy policy"), QStringLiteral("privacy_tip"), violet, QStringLiteral("privacy"));
    act(QStringLiteral("Terms of service"), QStringLiteral("description"), cyan, QStringLiteral("terms"));
    act(QStringLiteral("About Orvinta"), QStringLiteral("info"), green, QStringLiteral("about"));
    act(QStringLiteral("Rate the app"), QStringLiteral("star_outline"), amber, QStringLiteral("rate"));
    // The version line always closes the list.
    out << MenuItem{MenuItem::Version, QStringLiteral("Orvinta · v1.0.0"), {}, Indigo, {}, {}, false};
    return out;
}

Document document(const QString &key)
{
    // Each text's %1 takes one of the contact constants above.
    if (key == QLatin1String("help"))
        return {QStringLiteral("Help & support"),
                QStringLiteral("Need a hand?\n\n"
                               "• Email: %1\n"
                               "• Response time: within 24 hours\n\n"
                               "FAQs\n\n"
                               "How do credits work?\n"
                               "Each SMS or voice minute draws from your credit balance. Top up any time from the Wallet.\n\n"
                               "How do I schedule a message?\n"
                               "Use Compose, add your recipients, pick a date and time, then send.\n\n"
                               "How do I change my plan?\n"
                               "Open Plans & upgrade from the menu and pick the tier that fits you.")
                    .arg(kSupportEmail)};
    if (key == QLatin1String("privacy"))
        return {QStringLiteral("Privacy policy"),
                QStringLiteral("Your privacy matters.\n\n"
                               "What we collect: account details such as your name and e-mail, the contacts you "
                               "import, the content of the messages you send, and usage and billing records.\n\n"
                               "How we use it: to deliver your messages and calls, run your wallet and subscription, "
                               "provide support and keep the service secure.\n\n"
                               "Sharing: only with the carriers and providers needed for delivery and with payment "
                               "processors. We never sell your data.\n\n"
                               "Your rights: you can export or delete your data at any time. Deleting your account "
                               "erases your data permanently.\n\n"
                               "Contact: %1")
                    .arg(kPrivacyEmail)};
    if (key == QLatin1String("terms"))
        return {QStringLiteral("Terms of service"),
                QStringLiteral("By using Orvinta you agree to these terms.\n\n"
                               "Acceptable use: message only recipients who have consented, and follow the anti-spam "
                               "and telecom laws of your region.\n\n"
                               "Billing: credits and subscriptions are charged to your wallet or payment method. "
                               "Consumed credits are not refundable.\n\n"
                               "Accounts: you are responsible for your account's activity. Accounts that break these "
                               "terms or the law may be suspended.\n\n"
                               "Liability: the service is provided as is. We are not liable for indirect damages as "
                               "far as the law permits.\n\n"
                               "Contact: %1")
                    .arg(kLegalEmail)};
    if (key == QLatin1String("about"))
        return {QStringLiteral("About Orvinta"),
                QStringLiteral("Orvinta is a global communications platform for bulk SMS, scheduled messages, voice "
                               "calls and text-to-speech, backed by a wallet, credits, subscription plans and "
                               "referrals.\n\n"
                               "Version 1.0.0\n\n%1")
                    .arg(kRightsNotice)};
    // Any other key gives an empty title and an empty text.
    return {};
}

QVariantList toVariant(const QList<QuickAction> &actions)
{
    QVariantList out;
    // gradient is passed as its integer enum value.
    for (const QuickAction &a : actions)
        out << QVariantMap{{QStringLiteral("icon"), a.icon},         {QStringLiteral("title"), a.title},
                           {QStringLiteral("subtitle"), a.subtitle}, {QStringLiteral("route"), a.route},
                           {QStringLiteral("gradient"), int(a.gradient)}};
    return out;
}

QVariantList toVariant(const QList<MenuItem> &items)
{
    // This array is indexed by MenuItem::Kind, so it must stay in the enum's order: Section,
    // Entry, Version.
    static const char *kinds[] = {"section", "entry", "version"};
    QVariantList out;
    for (const MenuItem &m : items)
        out << QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kinds[m.kind])},
                           {QStringLiteral("label"), m.label},
                           {QStringLiteral("icon"), m.icon},
                           {QStringLiteral("tone"), int(m.tone)},
                           {QStringLiteral("route"), m.route},
                           {QStringLiteral("action"), m.action},
                           {QStringLiteral("lit"), m.lit}};
    return out;
}

} // namespace kit
