import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/forgot-password": asks for a reset code by e-mail.
FocusScope {
    id: root
    objectName: "forgotPasswordScreen"
    // Once the page has settled in the page stack, typing goes to the field marked `focus`.
    StackView.onActivated: forceActiveFocus()

    ForgotPasswordScreenState { id: ctl }

    AuthPage {
        anchors.fill: parent
        focus: true
        topPadding: 64
        title: "Forgot Password?"
        subtitle: "No worries! Enter your email address and we’ll send you a 6-digit code to reset your password."

        Label {
            Layout.bottomMargin: 9
            text: "Email Address"
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        AuthInputBox {
            fieldName: "forgotEmail"
            iconName: "mail"
            placeholderText: "Enter your email"
            accessibleName: "Email Address"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            text: ctl.email
            onTextChanged: ctl.email = text
            onAccepted: ctl.submit()
            startFocus: true
        }
        RowLayout {
            objectName: "forgotError"
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: ctl.error !== ""
            spacing: 8
            Accessible.role: Accessible.AlertMessage
            Accessible.name: ctl.error
            AuthIcon { Layout.alignment: Qt.AlignTop; name: "error_outline"; size: 18; color: Theme.rose }
            Label {
                Layout.fillWidth: true
                text: ctl.error
                wrapMode: Text.Wrap
                color: Theme.rose
                font.pixelSize: 13
            }
        }
        GradientButton {
            objectName: "forgotSubmit"
            Layout.fillWidth: true
            Layout.topMargin: 20
            label: "Send Reset Code"
            loading: ctl.loading
            onClicked: ctl.submit()
        }
        AuthLinkLine {
            lead: "Remember your password?  "
            link: "Login"
            linkName: "forgotLogin"
            onActivated: ctl.goLogin()
        }
    }

    AuthBackButton {
        objectName: "forgotBack"
        onClicked: ctl.back()
    }
}
