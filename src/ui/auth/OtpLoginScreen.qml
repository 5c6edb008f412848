import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/otp-login": sign-in with a one-time code; first the e-mail or phone, then the code.
FocusScope {
    id: root
    objectName: "otpLoginScreen"
    // Once the page has settled in the page stack, typing goes to the field marked `focus`.
    StackView.onActivated: forceActiveFocus()

    OtpLoginScreenState { id: ctl }

    AuthPage {
        id: page
        anchors.fill: parent
        focus: true
        topPadding: 64
        entranceMs: 400
        titleSize: 27
        titleSpacing: -0.5
        title: ctl.codeSent ? "Enter your code" : "Sign in with a code"
        subtitle: ctl.codeSent ? ctl.sentToText
                               : "We'll send a 6-digit code to your email or phone — no password needed."

        Label {
            Layout.bottomMargin: 9
            text: ctl.codeSent ? "Verification code" : "Email or phone number"
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        AuthInputBox {
            id: identifierBox
            visible: !ctl.codeSent
            fieldName: "otpIdentifier"
            iconName: "alternate_email"
            placeholderText: "you@example.com  or  +233…"
            accessibleName: "Email or phone number"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            text: ctl.identifier
            onTextChanged: ctl.identifier = text
            onAccepted: ctl.sendCode()
            startFocus: true
        }
        AuthInputBox {
            id: codeBox
            visible: ctl.codeSent
            fieldName: "otpCode"
            iconName: "password"
            placeholderText: "6-digit code"
            accessibleName: "Verification code"
            inputMethodHints: Qt.ImhDigitsOnly
            letterSpacing: 4
            onTextChanged: {
                ctl.code = text
                if (text !== ctl.code)
                    text = ctl.code
            }
            onAccepted: ctl.verify()
            Connections {
                target: ctl
                function onCodeChanged() {
                    if (codeBox.text !== ctl.code)
                        codeBox.text = ctl.code
                }
                // Each phase gives its field the focus.
                function onCodeSentChanged() {
                    (ctl.codeSent ? codeBox : identifierBox).field.forceActiveFocus()
                }
            }
        }
        RowLayout {
            objectName: "otpInfo"
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: ctl.info !== "" && ctl.error === ""
            spacing: 8
            AuthIcon { name: "check_circle_outline"; size: 18; color: Theme.green }
            Label {
                Layout.fillWidth: true
                text: ctl.info
                wrapMode: Text.Wrap
                color: Theme.green
                font.pixelSize: 13
            }
        }
        AuthErrorBanner {
            objectName: "otpError"
            Layout.topMargin: 12
            message: ctl.error
        }
        GradientButton {
            objectName: "otpSubmit"
            Layout.fillWidth: true
            Layout.topMargin: 20
            label: ctl.codeSent ? "Verify & sign in" : "Send me a code"
            loading: ctl.loading
            onClicked: ctl.codeSent ? ctl.verify() : ctl.sendCode()
        }
        RowLayout {
            visible: ctl.codeSent
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            spacing: 8
            TextButton {
                objectName: "otpResend"
                enabled: !ctl.loading
                text: "Resend code"
                onClicked: ctl.resend()
            }
            TextButton {
                objectName: "otpUseDifferent"
                enabled: !ctl.loading
                text: "Use a different email or phone"
                tint: Theme.slate
                bold: false
                onClicked: ctl.useDifferent()
            }
        }
        AuthLinkLine {
            lead: "Prefer a password?  "
            link: "Log in"
            linkName: "otpLogIn"
            onActivated: ctl.goLogin()
        }
    }

    // The transparent bar: back to sign-in.
    ToolButton {
        objectName: "otpBack"
        x: 8
        y: 8
        font.capitalization: Font.MixedCase
        Accessible.name: "Back"
        onClicked: ctl.goLogin()
        contentItem: Item {
            implicitWidth: 24
            implicitHeight: 24
            AuthIcon { anchors.centerIn: parent; name: "arrow_back"; size: 24; color: Theme.text }
        }
    }
}
