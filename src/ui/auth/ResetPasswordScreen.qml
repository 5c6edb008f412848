import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/reset-password?email=": the reset code and a new password twice.
FocusScope {
    id: root
    objectName: "resetPasswordScreen"
    // Once the page has settled in the page stack, typing goes to the field marked `focus`.
    StackView.onActivated: forceActiveFocus()
    property string email: ""

    ResetPasswordScreenState { id: ctl; email: root.email }

    AuthPage {
        anchors.fill: parent
        focus: true
        topPadding: 64
        title: "Reset Password"
        subtitle: "Enter the 6-digit code we sent you, then choose a new password."

        AuthAddressRow {
            objectName: "resetAddress"
            changeName: "resetChange"
            address: ctl.email
            iconName: "mail"
            onChange: ctl.goForgotPassword()
        }
        Label {
            Layout.topMargin: 18
            Layout.bottomMargin: 10
            text: "Reset Code"
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        AuthCodeBoxes {
            id: codeBoxes
            fieldName: "resetCode"
            accessibleName: "Reset code"
            code: ctl.code
            onCodeEdited: (text) => ctl.code = text
            // Typing goes here once the page has settled; Enter moves on to the new password.
            focus: true
            nextField: newPassword.field
        }
        AuthResendLine {
            objectName: "resetResend"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            prefix: "Didn’t receive the code?  "
            countdownLabel: "Resend"
            cooldown: ctl.cooldown
            mmss: ctl.mmss
            resending: ctl.resending
            onResend: {
                ctl.resend()
                codeBoxes.field.forceActiveFocus()
            }
        }
        Label {
            Layout.topMargin: 18
            Layout.bottomMargin: 9
            text: "New Password"
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        // Tab visits both fields first and the two show-password buttons after them.
        AuthInputBox {
            id: newPassword
            fieldName: "resetPassword"
            iconName: "lock"
            placeholderText: "Enter new password"
            accessibleName: "New Password"
            password: true
            eyeShowsState: true
            obscured: !ctl.showPassword
            text: ctl.password
            onTextChanged: ctl.password = text
            onToggleObscure: ctl.toggleShowPassword()
            nextField: confirmPassword.field
            tabTo: confirmPassword.field
            eyeTabTo: confirmPassword.eyeButton
            eyeBacktabTo: confirmPassword.field
        }
        Label {
            Layout.topMargin: 18
            Layout.bottomMargin: 9
            text: "Confirm Password"
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        AuthInputBox {
            id: confirmPassword
            fieldName: "resetConfirm"
            iconName: "lock"
            placeholderText: "Re-enter new password"
            accessibleName: "Confirm Password"
            password: true
            eyeShowsState: true
            obscured: !ctl.showPassword
            text: ctl.confirm
            onTextChanged: ctl.confirm = text
            onToggleObscure: ctl.toggleShowPassword()
            onAccepted: ctl.submit()
            tabTo: newPassword.eyeButton
            backtabTo: newPassword.field
            eyeBacktabTo: newPassword.eyeButton
        }
        Label {
            objectName: "resetError"
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: ctl.error !== ""
            text: ctl.error
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.rose
            font.pixelSize: 13
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        GradientButton {
            objectName: "resetSubmit"
            Layout.fillWidth: true
            Layout.topMargin: 20
            label: "Reset Password"
            loading: ctl.loading
            onClicked: ctl.submit()
        }
        AuthLinkLine {
            lead: "Back to "
            link: "Login"
            linkName: "resetLogin"
            onActivated: ctl.goLogin()
        }
    }

    AuthBackButton {
        objectName: "resetBack"
        onClicked: ctl.back()
    }
}
