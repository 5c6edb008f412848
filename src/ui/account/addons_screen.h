#pragma once

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>

class ProviderScope;

// The rules of the add-ons screen, free of any view.
namespace addons {
// price_display when present, else "$" + price_minor / 100 with two decimals.
QString priceText(const QJsonObject &addon);
// One add-on as a card {key, name, price, priceLine, subscribeLabel, blurb, icon, color,
// bullets, rate, note, active}.
QVariantMap card(const QJsonObject &addon, const QStringList &activeKeys);
// The catalogue's cards in the order of `data`.
QVariantList cards(const QJsonObject &catalogue);
} // namespace addons

// The add-ons screen: the catalogue of addonsProvider, subscribe (checkout, then the payment
// dialog) and cancel. The card buttons keep no busy mark.
class AddonsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(listphase::Phase phase READ phase NOTIFY catalogueChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY catalogueChanged)

public:
    explicit AddonsScreenState(QObject *parent = nullptr);
    ~AddonsScreenState() override;

    listphase::Phase phase() const;
    QVariantList cards() const;

    // Subscribes to an add-on that is not active, cancels one that is.
    Q_INVOKABLE void toggle(QString key, bool active);
    QCoro::Task<> subscribeAsync(QString key);
    QCoro::Task<> cancelAsync(QString key);

signals:
    void catalogueChanged();

private:
    QCoro::Task<> subscribeSteps(QString key);
    QCoro::Task<> cancelSteps(QString key);
    ProviderScope *m_scope;
    AsyncProvider<QJsonObject> *m_catalogue;
    AsyncProviderBase::Watch m_watch;
};

// The payment dialog's verification: one request per tap on "Verify", with the dialog's own
// verifying flag. The result's message is shown even when the dialog was closed meanwhile.
class PaymentVerifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString reference READ reference WRITE setReference NOTIFY referenceChanged)
    Q_PROPERTY(bool verifying READ verifying NOTIFY verifyingChanged)

public:
    explicit PaymentVerifier(QObject *parent = nullptr);

    QString reference() const { return m_reference; }
    void setReference(const QString &reference);
    bool verifying() const { return m_verifying; }

    Q_INVOKABLE void verify();
    QCoro::Task<> verifyAsync();

signals:
    void referenceChanged();
    void verifyingChanged();
    // The payment went through: the dialog closes.
    void confirmed();

private:
    void setVerifying(bool on);

    ProviderScope *m_scope;
    QString m_reference;
    bool m_verifying = false;
};

// Messages of the add-ons screen, shown only while it is the current page.
void addonsSnack(ProviderScope *scope, const QString &text);
