import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/verify-email?email=": the six-digit code e-mailed after registration.
FocusScope {
    id: root
    objectName: "verifyEmailScreen"
    // Once the page has settled in the page stack, typing goes to the field marked `focus`.
    StackView.onActivated: forceActiveFocus()
    property string email: ""

    VerifyEmailScreenState { id: ctl; email: root.email }

    AuthPage {
        anchors.fill: parent
        focus: true
        topPadding: 64
        title: "Verify Your Email"
        subtitle: "We’ve sent a 6-digit verification code to your email address"

        AuthAddressRow {
            objectName: "verifyEmailAddress"
            changeName: "verifyEmailChange"
            address: ctl.email
            iconName: "mail"
            onChange: ctl.goLogin()
        }
        Label {
            Layout.topMargin: 18
            Layout.bottomMargin: 10
            text: "Verification Code"
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        AuthCodeBoxes {
            id: codeBoxes
            fieldName: "verifyEmailCode"
            code: ctl.code
            onCodeEdited: (text) => ctl.code = text
            onAccepted: ctl.verify()
            // Typing goes here once the page has settled.
            focus: true
        }
        AuthResendLine {
            objectName: "verifyEmailResend"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            prefix: "Didn’t receive the code?  "
            countdownLabel: "Resend Code"
            cooldown: ctl.cooldown
            mmss: ctl.mmss
            resending: ctl.resending
            onResend: {
                ctl.resend()
                codeBoxes.field.forceActiveFocus()
            }
        }
        Label {
            objectName: "verifyEmailError"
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
            objectName: "verifyEmailSubmit"
            Layout.fillWidth: true
            Layout.topMargin: 20
            label: "Verify Email"
            loading: ctl.loading
            onClicked: ctl.verify()
        }
        AuthLinkLine {
            lead: "Back to "
            link: "Login"
            linkName: "verifyEmailLogin"
            onActivated: ctl.goLogin()
        }
    }

    AuthBackButton {
        objectName: "verifyEmailBack"
        onClicked: ctl.back()
    }
}
