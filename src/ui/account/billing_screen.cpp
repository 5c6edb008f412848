/*
 * Turns the billing history held by billingHistoryProvider into view cards and saves an invoice's
 * PDF. The billing namespace holds pure helpers: statusPill maps a payment state to a label and
 * tone, card assembles one row from it and shortDate, and pdfFileName reduces the invoice number
 * to a plain file name. BillingScreenState forwards the provider's changed signal as
 * historyChanged, holds a watch on the provider for its whole life, and rebuilds phase and cards
 * on every read. A download runs from downloadPdf, which checks the index, through
 * downloadPdfAsync, which reports failures, to downloadPdfSteps, which fetches the bytes and saves
 * them.
 */
#include "ui/account/billing_screen.h"

#include "core/detached.h"
#include "core/theme/tone.h"
#include "core/feedback.h"
#include "core/format/format.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/providers/data_providers.h"
#include "core/providers/list_phase.h"
#include "core/router/router.h"
#include "core/web_io_stub/web_io.h"

#include <QPointer>

namespace billing {

// Status text is matched exactly, case included; any other text falls through to a negative
// "Failed" pill. The tone is stored as an int so it can travel inside a QVariantMap.
QVariantMap statusPill(const QJsonValue &status)
{
    const QString s = SessionNotifier::jsonText(status);
    auto pill = [](const char *label, tone::Tone t) {
        return QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)}, {QStringLiteral("tone"), int(t)}};
    };
    if (s == QLatin1String("success"))
        return pill("Paid", tone::Positive);
    if (s == QLatin1String("refunded"))
        return pill("Refunded", tone::Caution);
    if (s == QLatin1String("pending"))
        return pill("Pending", tone::Caution);
    if (s == QLatin1String("chargeback"))
        return pill("Chargeback", tone::Negative);
    return pill("Failed", tone::Negative);
}

QString shortDate(const QJsonValue &date)
{
    const auto local = fmt::parseIso(date);
    return local ? fmt::monthDayYear(*local) : QString();
}

// Only an absent or null invoice_no gives the title "Invoice"; any other value is shown as
// jsonText renders it. Label and tone come from one statusPill call, so they always agree.
QVariantMap card(const QJsonObject &e)
{
    const QJsonValue number = e.value(QStringLiteral("invoice_no"));
    const bool numbered = !number.isUndefined() && !number.isNull();
    const QVariantMap pill = statusPill(e.value(QStringLiteral("status")));
    return {{QStringLiteral("title"), numbered ? SessionNotifier::jsonText(number) : QStringLiteral("Invoice")},
            {QStringLiteral("description"), SessionNotifier::jsonText(e.value(QStringLiteral("description")))},
            {QStringLiteral("amount"), SessionNotifier::jsonText(e.value(QStringLiteral("amount")))},
            {QStringLiteral("status"), pill.value(QStringLiteral("label"))},
            {QStringLiteral("statusTone"), pill.value(QStringLiteral("tone"))},
            {QStringLiteral("date"), shortDate(e.value(QStringLiteral("date")))}};
}

QString pdfFileName(const QJsonObject &e)
{
    const QJsonValue number = e.value(QStringLiteral("invoice_no"));
    QString base = (number.isUndefined() || number.isNull()) ? QStringLiteral("invoice")
                                                             : SessionNotifier::jsonText(number);
    // Only the last path part, and none of the characters a file system treats specially.
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: "../../etc/pass wd" keeps only "pass wd" here, the space becomes "_" in the loop,
    // and the result is "pass_wd.pdf".
    base = base.section(QLatin1Char('/'), -1);
    QString safe;
    for (const QChar c : std::as_const(base)) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.'))
            safe += c;
        else if (c.isSpace())
            safe += QLatin1Char('_');
    }
    // Leading dots are stripped so the name cannot be hidden or be "." or "..". Example: "..." is
    // emptied here and becomes "invoice.pdf".
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    if (safe.isEmpty())
        safe = QStringLiteral("invoice");
    return safe + QStringLiteral(".pdf");
}

} // namespace billing

BillingScreenState::BillingScreenState(QObject *parent)
    : QObject(parent),
      m_scope(ProviderScope::current()),
      m_history(m_scope->providers()->billingHistoryProvider())
{
    // Connected before the watch is taken, so a change emitted from watch() itself is forwarded
    // too.
    connect(m_history, &AsyncProviderBase::changed, this, &BillingScreenState::historyChanged);
    m_watch = m_history->watch();
}

BillingScreenState::~BillingScreenState()
{
    // The watch is released explicitly before the remaining members are destroyed.
    m_watch.reset();
}

listphase::Phase BillingScreenState::phase() const
{
    return listphase::of(*m_history);
}

QVariantList BillingScreenState::cards() const
{
    return listphase::rowsOf(*m_history, -1, [](const QJsonObject &entry) { return billing::card(entry); });
}

void BillingScreenState::refresh()
{
    m_history->invalidate();
}

bool BillingScreenState::shown() const
{
    // True only while the router's current page is /billing; a failed download that ends after the
    // user has left shows no snack.
    return RoutePage(m_scope->router(), QStringLiteral("/billing")).current();
}

void BillingScreenState::downloadPdf(int index)
{
    // value() is only read in the List phase, and the index is checked against the list as it is
    // now.
    if (phase() != listphase::List || index < 0 || index >= m_history->value()->size())
        return;
    // The entry is copied here, so a later change to the list does not change which invoice is
    // downloaded.
    const QJsonObject entry = m_history->value()->at(index).toObject();
    downloadPdfAsync(entry);
}

QCoro::Task<> BillingScreenState::downloadPdfAsync(QJsonObject entry)
{
    return Detached(lcAccount(), "download pdf", this)
        .fails([this](const ApiError *) {
            if (shown())
                m_scope->feedback()->snack(QStringLiteral("Could not download invoice."));
        })
        .task(&BillingScreenState::downloadPdfSteps, std::move(entry));
}

QCoro::Task<> BillingScreenState::downloadPdfSteps(QJsonObject entry)
{
    // Only locals and the copied entry are used after the first co_await; the state object itself
    // is not touched once the request is under way.
    ProviderScope *scope = m_scope;
    // A non-integer id fails here, before anything is sent.
    const QByteArray bytes = co_await scope->session()->invoicePdfBytes(entry.value(QStringLiteral("id")));
    co_await webio::saveBytes(billing::pdfFileName(entry), bytes);
}
