import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/login": sign-in with e-mail and password.
AuthPage {
    id: root
    objectName: "loginScreen"
    // Once the page has settled in the page stack, typing goes to the field marked `focus`.
    StackView.onActivated: forceActiveFocus()
    title: "Welcome Back!"
    subtitle: "Login to your account and continue"

    LoginScreenState { id: ctl }

    Label {
        Layout.bottomMargin: 9
        text: "Email Address"
        color: Theme.text
        font.pixelSize: 15
        font.weight: Font.Bold
    }
    AuthInputBox {
        id: email
        fieldName: "loginEmail"
        iconName: "mail"
        placeholderText: "Enter your email"
        accessibleName: "Email Address"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        text: ctl.email
        onTextChanged: ctl.email = text
        startFocus: true
        nextField: password.field
    }
    Label {
        Layout.topMargin: 18
        Layout.bottomMargin: 9
        text: "Password"
        color: Theme.text
        font.pixelSize: 15
        font.weight: Font.Bold
    }
    AuthInputBox {
        id: password
        fieldName: "loginPassword"
        iconName: "lock"
        placeholderText: "Enter your password"
        accessibleName: "Password"
        password: true
        obscured: ctl.obscure
        text: ctl.password
        onTextChanged: ctl.password = text
        onToggleObscure: ctl.toggleObscure()
        onAccepted: ctl.submit()
    }
    AuthLink {
        objectName: "loginForgot"
        Layout.alignment: Qt.AlignRight
        Layout.topMargin: 10
        text: "Forgot Password?"
        fontSize: 14
        onClicked: ctl.goForgotPassword()
    }
    AuthErrorBanner {
        objectName: "loginError"
        Layout.topMargin: 12
        message: ctl.error
    }
    GradientButton {
        objectName: "loginSubmit"
        Layout.fillWidth: true
        Layout.topMargin: 18
        label: "Login"
        loading: ctl.loading
        onClicked: ctl.submit()
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 20
        spacing: 12
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.line }
        Label { text: "Or"; color: Theme.slate; font.pixelSize: 13 }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.line }
    }
    Button {
        id: otpButton
        objectName: "loginWithCode"
        Layout.fillWidth: true
        Layout.topMargin: 20
        implicitHeight: 52
        flat: true
        font.capitalization: Font.MixedCase
        Accessible.name: "Sign in with a code instead"
        onClicked: ctl.goOtpLogin()
        contentItem: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            AuthIcon { name: "password"; size: 20; color: Theme.indigo }
            Label {
                text: "Sign in with a code instead"
                color: Theme.indigo
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Item { Layout.fillWidth: true }
        }
        background: Rectangle {
            radius: 15
            color: "transparent"
            border.width: otpButton.visualFocus ? 2 : 1
            border.color: Theme.indigo
        }
    }
    AuthLinkLine {
        lead: "Don't have an account?  "
        link: "Sign Up"
        linkName: "loginSignUp"
        onActivated: ctl.goRegister()
    }
}
