#pragma once

#include "core/detached.h"

#include "core/providers/async_provider.h"
#include "ui/campaigns/campaign_support.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStringList>
#include <QCoroTask>
#include <optional>

class ProviderScope;

namespace bulkemail {
// The address pattern, matched against a whole piece: ^[^@\s]+@[^@\s]+\.[^@\s]+$
const QRegularExpression &emailRe();
// The pieces of a pasted text split at every run of commas, semicolons and white space.
QStringList splitPieces(const QString &text);
// The branding banner's text for a branding record.
QString brandBannerText(const QJsonObject &branding);
// "Sent 3/4 emails · 1 failed." from a send reply.
QString sentBanner(const QJsonObject &reply);
// "Scheduled for 2026-03-07 09:05 — 3 recipient(s). We'll email you when it sends."
QString scheduledBanner(const QDateTime &at, const QJsonObject &reply);
} // namespace bulkemail

// The bulk e-mail composer: recipients pasted as a list, AI drafting, subject and message,
// send now or schedule.
class BulkEmailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList recipients READ recipients NOTIFY recipientsChanged)
    Q_PROPERTY(QString recipientCount READ recipientCount NOTIFY recipientsChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY fieldsChanged)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY fieldsChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY fieldsChanged)
    Q_PROPERTY(QString keywords READ keywords WRITE setKeywords NOTIFY fieldsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool drafting READ drafting NOTIFY stateChanged)
    Q_PROPERTY(QString banner READ banner NOTIFY stateChanged)
    Q_PROPERTY(bool bannerOk READ bannerOk NOTIFY stateChanged)
    Q_PROPERTY(bool brandingReady READ brandingReady NOTIFY brandingChanged)
    Q_PROPERTY(bool brandingCustom READ brandingCustom NOTIFY brandingChanged)
    Q_PROPERTY(QString brandingText READ brandingText NOTIFY brandingChanged)

public:
    explicit BulkEmailScreenState(QObject *parent = nullptr);
    ~BulkEmailScreenState() override;

    QStringList recipients() const { return m_recipients; }
    QString recipientCount() const;
    QString address() const { return m_address; }
    void setAddress(const QString &v);
    QString subject() const { return m_subject; }
    void setSubject(const QString &v);
    QString message() const { return m_message; }
    void setMessage(const QString &v);
    QString keywords() const { return m_keywords; }
    void setKeywords(const QString &v);
    bool busy() const { return m_busy; }
    bool drafting() const { return m_drafting; }
    QString banner() const { return m_banner.value_or(QString()); }
    bool hasBanner() const { return m_banner.has_value(); }
    bool bannerOk() const { return m_bannerOk; }
    bool brandingReady() const;
    bool brandingCustom() const;
    QString brandingText() const;

    Q_INVOKABLE void addManual();
    Q_INVOKABLE void remove(const QString &address);
    Q_INVOKABLE void draftFromKeywords();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void scheduleSubmit();
    // A message picked from the saved-text library (its `text` is inserted).
    Q_INVOKABLE void insertSaved(const QVariant &message);
    Q_INVOKABLE void openBranding();

    QCoro::Task<> draftAsync();
    QCoro::Task<> submitAsync();
    QCoro::Task<> scheduleAsync();

    // Tests: the current time as the composer reads it.
    static void setClock(std::function<QDateTime()> clock);

signals:
    void recipientsChanged();
    void fieldsChanged();
    void stateChanged();
    void brandingChanged();

private:
    bool commonChecks(QString *subject, QString *body);
    void setBanner(std::optional<QString> text, bool ok);
    Detached sending(const char *action, QString fallback, bool listFirst);
    QCoro::Task<> draftSteps();
    QCoro::Task<> submitSteps();
    QCoro::Task<> pickMomentSteps();
    QCoro::Task<> scheduleSteps(QString subject, QString body, QDateTime at);
    void setBusy(bool on);
    void setDrafting(bool on);
    void snack(const QString &text);
    static QDateTime now();

    QPointer<ProviderScope> m_scope;
    RoutePage m_page;
    AsyncProvider<QJsonObject> *m_branding = nullptr;
    AsyncProviderBase::Watch m_brandingWatch;
    QStringList m_recipients;
    QString m_address, m_subject, m_message, m_keywords;
    bool m_busy = false;
    bool m_drafting = false;
    std::optional<QString> m_banner;
    bool m_bannerOk = false;
};
