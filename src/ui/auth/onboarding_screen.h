#pragma once

#include "ui/auth/auth_form_state.h"

#include <QStringList>

// State of OnboardingScreen: five pages, the chosen interests and the two first-run flags.
class OnboardingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(QStringList interests READ interests NOTIFY interestsChanged)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY stateChanged)
    Q_PROPERTY(bool showBack READ showBack NOTIFY stateChanged)
    Q_PROPERTY(bool showHint READ showHint NOTIFY stateChanged)
    Q_PROPERTY(QString mainLabel READ mainLabel NOTIFY stateChanged)

public:
    enum Step { Welcome, Voice, Sms, Email, Interests };
    Q_ENUM(Step)
    static constexpr int kCount = 5;

    explicit OnboardingScreenState(QObject *parent = nullptr);

    int page() const { return m_page; }
    // The page the view settled on; `page` follows the view, never leads it.
    void setPage(int page);
    int count() const { return kCount; }
    QStringList interests() const { return m_interests; }
    Q_INVOKABLE bool isSelected(const QString &key) const { return m_interests.contains(key); }

    bool canContinue() const { return m_page < Interests || !m_interests.isEmpty(); }
    bool showBack() const { return m_page > 0; }
    bool showHint() const { return m_page == Interests && m_interests.isEmpty(); }
    QString mainLabel() const { return m_page == Interests ? QStringLiteral("Get Started") : QStringLiteral("Continue"); }
    Q_INVOKABLE void toggle(const QString &key);
    // The main button: asks the view to move to the next page, or ends on the last one; inert
    // while it is disabled. "Back" asks for the previous page.
    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    Q_INVOKABLE void finish();
    // "Log in": leaves the wants-add-ons flag as it was.
    Q_INVOKABLE void goLogin() { _leave(QStringLiteral("/login")); }

signals:
    void pageChanged();
    void interestsChanged();
    void stateChanged();
    // The view animates to `page` and reports it with setPage once the move has settled.
    void moveRequested(int page);

private:
    // "voice" alone does not ask for the add-ons.
    bool _wantsAddons() const;
    void _leave(const QString &path);

    QPointer<ProviderScope> m_scope;
    int m_page = 0;
    QStringList m_interests;
};
