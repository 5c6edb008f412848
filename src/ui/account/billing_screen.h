#pragma once

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>

class ProviderScope;

// The rules of the billing history, free of any view.
namespace billing {
// {label, color} of a payment state; anything unknown is a rose "Failed".
QVariantMap statusPill(const QJsonValue &status);
// "Mar 5, 2026" in local time; empty when absent or unreadable.
QString shortDate(const QJsonValue &date);
// One entry as a card {title, description, amount, status, statusTone, date}.
QVariantMap card(const QJsonObject &entry);
// invoice_no + ".pdf" ("invoice.pdf" without one), reduced to a plain base name so that a
// number from the server can never name a folder or climb out of one.
QString pdfFileName(const QJsonObject &entry);
} // namespace billing

// The billing history of billingHistoryProvider and the invoice download.
class BillingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(listphase::Phase phase READ phase NOTIFY historyChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY historyChanged)

public:
    explicit BillingScreenState(QObject *parent = nullptr);
    ~BillingScreenState() override;

    listphase::Phase phase() const;
    QVariantList cards() const;

    // Pull-to-refresh: fetches the list again; the shown entries stay until it arrives.
    Q_INVOKABLE void refresh();
    // "PDF" of the entry at `index`: the bytes go to the save hook, which has no effect here.
    Q_INVOKABLE void downloadPdf(int index);
    QCoro::Task<> downloadPdfAsync(QJsonObject entry);

signals:
    void historyChanged();

private:
    QCoro::Task<> downloadPdfSteps(QJsonObject entry);
    bool shown() const;

    ProviderScope *m_scope;
    AsyncProvider<QJsonArray> *m_history;
    AsyncProviderBase::Watch m_watch;
};
