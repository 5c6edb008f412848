#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

class ProviderScope;

// What the frame, the drawers and the quick-actions sheet show and do. One lives inside each view
// that needs it, so "the page is still shown" is this object still being alive.
class ShellController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString referralCode READ referralCode NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QString planLabel READ planLabel NOTIFY changed)
    Q_PROPERTY(bool highest READ highest NOTIFY changed)
    // Notified only when the shown actions differ, so the sheet's rows are not built again.
    Q_PROPERTY(QVariantList quickActions READ quickActions NOTIFY quickActionsChanged)
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY changed)
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY changed)

public:
    explicit ShellController(QObject *parent = nullptr);

    QString displayName() const;
    QString email() const;
    QString referralCode() const;
    QString avatarUrl() const; // only an http or https address, else empty
    QString planLabel() const; // "<name> plan", "Free plan" without one
    bool highest() const;
    QVariantList quickActions() const;
    QVariantList menuItems() const;
    bool darkMode() const;

    // Replaces the current location.
    Q_INVOKABLE void go(const QString &route);
    Q_INVOKABLE void openQuickActions();
    Q_INVOKABLE void openDocument(const QString &key);
    Q_INVOKABLE void rateApp();
    // Puts the referral code on the clipboard; false when that failed.
    Q_INVOKABLE bool copyReferralCode();
    Q_INVOKABLE void toggleDarkMode();
    Q_INVOKABLE void logout();
    Q_INVOKABLE void confirmDelete();

    // The awaitable forms, for tests.
    QCoro::Task<> showQuickActions();
    QCoro::Task<> showDocSheet(QString title, QString text);
    QCoro::Task<> logoutAsync();
    QCoro::Task<> confirmDeleteAsync();

signals:
    void changed();
    void quickActionsChanged();

private:
    QCoro::Task<> confirmDeleteSteps();
    // The session's server operations the drawers use.
    QCoro::Task<> sessionLogout();
    QCoro::Task<> sessionDeleteAccount();

    void updateQuickActions();

    QPointer<ProviderScope> m_scope;
    QVariantList m_quickActions;
};
