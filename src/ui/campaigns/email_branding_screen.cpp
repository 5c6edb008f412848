/*
 * Loads, edits and saves the e-mail branding record, and holds the colour and save-body helpers it
 * uses. The constructor starts `load`, which fetches the record through the session and passes it
 * to `apply`; `apply` fills the seven text slots, the logo address and the two colour texts, then
 * emits `fieldsChanged`. Edits go through setters that emit `fieldsChanged` only on a real change,
 * and every derived display value reads from the same members. `save` turns those members into a
 * body with `branding::saveBody`, sends it, marks the branding provider stale and pops the page.
 * `stateChanged` reports loading, failure and saving, which together decide `canSave`.
 */
#include "ui/campaigns/email_branding_screen.h"

#include "core/detached.h"
#include "core/feedback.h"
#include "core/network/api_error.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/router/router.h"
#include "core/web_io_stub/web_io.h"

#include <QRegularExpression>
#include <QUrl>

namespace branding {

const QStringList &swatches()
{
    static const QStringList kSwatches{QStringLiteral("#6366F1"), QStringLiteral("#8B5CF6"), QStringLiteral("#D946EF"),
                                       QStringLiteral("#22D3EE"), QStringLiteral("#10B981"), QStringLiteral("#F59E0B"),
                                       QStringLiteral("#F97316"), QStringLiteral("#F43F5E"), QStringLiteral("#0F172A")};
    return kSwatches;
}

// Both checks must hold: the text starts with "#", and after every "#" is dropped, exactly 6 or 8
// hex digits remain. For example "#6366f1" passes, while "6366F1" fails because it lacks the
// leading "#".
bool isColourText(const QString &text)
{
    static const QRegularExpression kHex(QStringLiteral("^(?:[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    return text.startsWith(QLatin1Char('#')) && kHex.match(digits).hasMatch();
}

// A six-digit colour gets "FF" prepended as a fully opaque alpha, so "#6366F1" becomes "FF6366F1"
// and is read as AARRGGBB by `fromRgba`; an eight-digit text is read as ARGB just as it stands.
QColor colourOf(const QString &text, const QColor &fallback)
{
    if (!isColourText(text))
        return fallback;
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    return QColor::fromRgba(digits.toUInt(nullptr, 16));
}

// The lookup is an exact match after upper-casing, so "#f97316" becomes "#F97316" and gives 6. A
// text that differs in any other way, such as "#F97316FF", gives -1.
int swatchIndex(const QString &colour)
{
    const QString upper = colour.toUpper();
    return int(swatches().indexOf(upper));
}

JsonBody saveBody(const QStringList &f, const QString &logoUrl, const QString &primary, const QString &accent)
{
    // `QStringList::value` returns an empty string for an index that is out of range, so a list
    // shorter than seven entries sends empty texts rather than failing.
    auto t = [&](int i) { return f.value(i).trimmed(); };
    // f: brand name, reply-to, contact phone, contact address, website, footer note, signature.
    return JsonBody{{QStringLiteral("brand_name"), t(0)},
                    {QStringLiteral("reply_to"), t(1)},
                    {QStringLiteral("contact_phone"), t(2)},
                    {QStringLiteral("contact_address"), t(3)},
                    {QStringLiteral("website"), t(4)},
                    {QStringLiteral("logo_url"), logoUrl},
                    {QStringLiteral("primary_color"), primary},
                    {QStringLiteral("accent_color"), accent},
                    {QStringLiteral("footer_note"), t(5)},
                    {QStringLiteral("signature"), t(6)}};
}

} // namespace branding

// `m_page` falls back to a null router when there is no current scope. The load is started here,
// so each instance fetches once as soon as it is built.
EmailBrandingScreenState::EmailBrandingScreenState(QObject *parent)
    : QObject(parent), m_scope(ProviderScope::current()), m_page(m_scope ? m_scope->router() : nullptr)
{
    load();
}

EmailBrandingScreenState::~EmailBrandingScreenState() = default;

// Callers pass 0 to 6 only, the slots of `m_fields`. The index is not checked here.
void EmailBrandingScreenState::setField(int index, const QString &value)
{
    if (m_fields[index] == value)
        return;
    m_fields[index] = value;
    emit fieldsChanged();
}

void EmailBrandingScreenState::setPrimaryColor(const QString &c)
{
    if (c == m_primary)
        return;
    m_primary = c;
    emit fieldsChanged();
}

void EmailBrandingScreenState::setAccentColor(const QString &c)
{
    if (c == m_accent)
        return;
    m_accent = c;
    emit fieldsChanged();
}

QColor EmailBrandingScreenState::primary() const
{
    return branding::colourOf(m_primary, QColor(branding::kDefaultPrimary));
}

QColor EmailBrandingScreenState::accent() const
{
    return branding::colourOf(m_accent, QColor(branding::kDefaultAccent));
}

QString EmailBrandingScreenState::logoSource() const
{
    const QUrl url(m_logoUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url.toString();
}

// A blank or all-space brand name falls back to a fixed preview name, so the preview never shows
// an empty title.
QString EmailBrandingScreenState::previewName() const
{
    const QString name = m_fields[0].trimmed();
    return name.isEmpty() ? QStringLiteral("Orvinta") : name;
}

QString EmailBrandingScreenState::replyToLabel() const
{
    // `m_defaultFrom` is filled only by `apply`, so until the first load ends the label reads
    // "(defaults to )".
    return QStringLiteral("Reply-to email (defaults to ") + m_defaultFrom + QStringLiteral(")");
}

QString EmailBrandingScreenState::logoButtonText() const
{
    return m_logoUrl.isEmpty() ? QStringLiteral("Upload logo") : QStringLiteral("Replace logo");
}

void EmailBrandingScreenState::apply(const QJsonObject &r)
{
    // The key order matches the slots of `m_fields` and the order in which `saveBody` reads them,
    // with footer note at 5 and signature at 6. Reordering one of the three breaks the round trip.
    static const char *kFieldKeys[] = {"brand_name", "reply_to",    "contact_phone", "contact_address",
                                       "website",    "footer_note", "signature"};
    for (int i = 0; i < 7; ++i)
        m_fields[i] = campaigns::text(r.value(QLatin1String(kFieldKeys[i])));
    m_logoUrl = campaigns::text(r.value(QStringLiteral("logo_url")));
    // A stored colour is kept as it came, whatever its form, so a save without a pick sends it
    // back unchanged; only drawing falls back to the default (colourOf). Absent: the default.
    auto colour = [&](const char *key, const QString &fallback) {
        const QJsonValue v = r.value(QLatin1String(key));
        // A value that is not a string, such as a number or null, is treated like an absent key
        // and gets the default.
        return v.isString() ? v.toString() : fallback;
    };
    m_primary = colour("primary_color", branding::kDefaultPrimary);
    m_accent = colour("accent_color", branding::kDefaultAccent);
    m_defaultFrom = campaigns::text(r.value(QStringLiteral("default_from")));
    emit fieldsChanged();
}

QCoro::Task<> EmailBrandingScreenState::load()
{
    return Detached(lcCampaigns(), "load", this)
        .repeatable()
        .on(m_page)
        .fails([this](const ApiError *) {
            // A failed load leaves `m_loadFailed` set, so `canSave` stays false and the unloaded
            // start values can never be saved.
            m_loadFailed = true;
            m_loading = false;
            emit stateChanged();
        })
        .task(&EmailBrandingScreenState::loadSteps);
}

QCoro::Task<> EmailBrandingScreenState::loadSteps()
{
    QPointer<EmailBrandingScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    // No scope means no session to ask, so the load ends as a failure.
    if (!scope)
        throw RequestError(QStringLiteral("no scope"));
    const QJsonObject record = co_await scope->session()->emailBranding();
    // The object or its page may be gone by the time the request returns. In that case no member
    // is touched.
    if (!self || !self->m_page.current())
        co_return;
    apply(record);
    m_loadFailed = false;
    m_loading = false;
    emit stateChanged();
}

void EmailBrandingScreenState::removeLogo()
{
    // An empty address already means no logo, so nothing is emitted. Otherwise `logoButtonText`
    // turns back to "Upload logo", and the next save sends an empty `logo_url`.
    if (m_logoUrl.isEmpty())
        return;
    m_logoUrl.clear();
    emit fieldsChanged();
}

void EmailBrandingScreenState::uploadLogo()
{
    // The desktop's file hook hands back no file: nothing changes and nothing is said.
    Detached(lcCampaigns(), "upload logo", this).start(&EmailBrandingScreenState::pickLogo);
}

QCoro::Task<> EmailBrandingScreenState::pickLogo()
{
    co_await webio::pickImageFile();
}

// This is the busy setter handed to `Detached` by `saveAsync`. It emits `stateChanged` so that
// `saving` and `canSave` update together.
void EmailBrandingScreenState::setSaving(bool on)
{
    if (m_saving == on)
        return;
    m_saving = on;
    emit stateChanged();
}

void EmailBrandingScreenState::save()
{
    saveAsync();
}

QCoro::Task<> EmailBrandingScreenState::saveAsync()
{
    return Detached(lcCampaigns(), "save", this)
        .busy(&EmailBrandingScreenState::saving, &EmailBrandingScreenState::setSaving)
        .on(m_page)
        .fails([this](const ApiError *) {
            // The message is shown only while the scope still exists, because the snack bar
            // belongs to it.
            if (m_scope)
                m_scope->feedback()->snack(QStringLiteral("Save failed."));
        })
        .task(&EmailBrandingScreenState::saveSteps);
}

QCoro::Task<> EmailBrandingScreenState::saveSteps()
{
    // Saving start values over a branding that never loaded would overwrite it.
    if (!canSave() || !m_scope)
        co_return;
    QPointer<EmailBrandingScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    // The seven slots are copied into a list in slot order, which is the order `saveBody` expects.
    const JsonBody body = branding::saveBody(QStringList(std::begin(m_fields), std::end(m_fields)), m_logoUrl,
                                             m_primary, m_accent);
    co_await scope->session()->saveEmailBranding(body);
    // The provider is marked stale whenever the scope outlives the request, even if this screen is
    // gone, so other readers of the branding see the saved values.
    if (scope)
        scope->providers()->emailBrandingProvider()->invalidate();
    if (!self || !scope || !self->m_page.current())
        co_return;
    scope->feedback()->snack(QStringLiteral("Branding saved."));
    // The page is popped only when it is still on top and the router has something under it, so a
    // save never empties the route stack.
    if (m_page.onTop() && scope->router()->canPop())
        scope->router()->pop();
}
