#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <QCoroTask>

class SettingsScreenState;
class Sheets;

// What the settings dialogs share: a busy mark that disables both buttons, the error text under
// one field, and the sheet that shows them. A dialog state is made by the screen when the dialog
// opens, belongs to it, and goes once the dialog has closed and no request of its own runs.
class SettingsDialogState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
    explicit SettingsDialogState(SettingsScreenState *screen);
    // A dialog whose screen has gone closes too, as if dismissed.
    ~SettingsDialogState() override;

    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    bool isOpen() const { return m_sheets && m_sheetId != 0; }

    // The screen shows it as sheet `id`; it closes when that sheet finishes.
    void attach(Sheets *sheets, int id);
    // Closes the dialog with `result` when it is still open.
    Q_INVOKABLE void close(const QVariant &result = QVariant());

signals:
    void busyChanged();
    void errorChanged();
    void openChanged();

protected:
    void setBusy(bool busy);
    void setError(const QString &error);
    SettingsScreenState *screen() const { return m_screen; }
    // Runs once, when the dialog has closed (by its buttons, Escape or the screen going).
    virtual void closed() {}

private:
    void sheetFinished(int id);
    void releaseWhenDone();

    QPointer<SettingsScreenState> m_screen;
    QPointer<Sheets> m_sheets;
    int m_sheetId = 0;
    bool m_finished = false;
    bool m_busy = false;
    QString m_error;
};

// "Change password": the three fields and "Update".
class SettingsPasswordDialogState : public SettingsDialogState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings screen")
    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY fieldsChanged)

public:
    explicit SettingsPasswordDialogState(SettingsScreenState *screen) : SettingsDialogState(screen) {}

    QString currentPassword() const { return m_current; }
    void setCurrentPassword(const QString &text);
    QString newPassword() const { return m_new; }
    void setNewPassword(const QString &text);
    QString confirmPassword() const { return m_confirm; }
    void setConfirmPassword(const QString &text);

    Q_INVOKABLE void update();
    QCoro::Task<> updateAsync();

signals:
    void fieldsChanged();

private:
    QCoro::Task<> updateSteps();
    QString m_current;
    QString m_new;
    QString m_confirm;
};

// "Set up authenticator": holds the two-factor secret for as long as the dialog is open and
// nowhere else; it is wiped when the dialog closes.
class SettingsTwoFactorDialogState : public SettingsDialogState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings screen")
    Q_PROPERTY(QString secret READ secret NOTIFY secretChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)

public:
    SettingsTwoFactorDialogState(SettingsScreenState *screen, QString secret);
    ~SettingsTwoFactorDialogState() override;

    QString secret() const { return m_secret; }
    QString code() const { return m_code; }
    void setCode(const QString &code);

    // Puts the secret on the clipboard and says "Secret copied".
    Q_INVOKABLE void copySecret();
    Q_INVOKABLE void verify();
    QCoro::Task<> verifyAsync();

signals:
    void secretChanged();
    void codeChanged();

protected:
    void closed() override { wipe(); }

private:
    QCoro::Task<> verifySteps();
    void wipe();

    QString m_secret;
    QString m_code;
};

// "Verify your caller ID": the code sent by text or call.
class SettingsCallerIdDialogState : public SettingsDialogState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings screen")
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)

public:
    SettingsCallerIdDialogState(SettingsScreenState *screen, QString method);

    QString prompt() const;
    QString code() const { return m_code; }
    void setCode(const QString &code);

    Q_INVOKABLE void verify();
    QCoro::Task<> verifyAsync();

signals:
    void codeChanged();

private:
    QCoro::Task<> verifySteps();
    QString m_method;
    QString m_code;
};
