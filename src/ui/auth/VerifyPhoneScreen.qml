import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/verify-phone": the number and how the code comes, then the code.
AuthPage {
    id: root
    objectName: "verifyPhoneScreen"
    // Once the page has settled in the page stack, typing goes to the field marked `focus`.
    StackView.onActivated: forceActiveFocus()
    topPadding: 64
    title: ctl.codeSent ? "Verify Your Phone" : "Add Your Phone"
    subtitle: ctl.codeSent ? "Enter the code we sent to " + ctl.sentTo
                           : "Verify your phone to secure your account and unlock calling & messaging."

    VerifyPhoneScreenState { id: ctl }

    component MethodChip: AbstractButton {
        id: chip
        property bool selected: false
        property string iconName: "sms"
        property string title: ""
        property string subtitle: ""
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 64
        focusPolicy: Qt.StrongFocus
        font.capitalization: Font.MixedCase
        checkable: false
        Accessible.role: Accessible.RadioButton
        Accessible.checked: selected
        Accessible.name: title + ", " + subtitle
        background: Rectangle {
            radius: 14
            color: chip.selected ? Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.10)
                                 : Theme.inputFill
            border.width: chip.selected ? 1.6 : (chip.visualFocus ? 2 : 1)
            border.color: chip.selected || chip.visualFocus ? Theme.indigo
                                                             : Theme.line
        }
        contentItem: RowLayout {
            spacing: 10
            AuthIcon {
                Layout.leftMargin: 4
                name: chip.iconName
                size: 20
                color: chip.selected ? Theme.indigo : Theme.slate
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Label {
                    text: chip.title
                    color: chip.selected ? Theme.indigo : Theme.text
                    font.pixelSize: 14
                    font.weight: Font.ExtraBold
                }
                Label {
                    text: chip.subtitle
                    color: Theme.slate
                    font.pixelSize: 12
                }
            }
            AuthIcon {
                visible: chip.selected
                name: "check_circle"
                size: 17
                color: Theme.indigo
            }
        }
    }

    // Phase 1: the number and the method.
    ColumnLayout {
        Layout.fillWidth: true
        visible: !ctl.codeSent
        spacing: 0
        Label {
            Layout.bottomMargin: 9
            text: "Phone Number"
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        AuthInputBox {
            id: phoneBox
            fieldName: "verifyPhoneNumber"
            placeholderText: "24 123 4567"
            accessibleName: "Phone Number"
            inputMethodHints: Qt.ImhDialableCharactersOnly
            text: ctl.phone
            onTextChanged: ctl.phone = text
            onAccepted: ctl.sendSelected()
            startFocus: true
            leading: Component {
                RowLayout {
                    spacing: 10
                    AbstractButton {
                        id: countryButton
                        objectName: "verifyPhoneCountry"
                        focusPolicy: Qt.StrongFocus
                        font.capitalization: Font.MixedCase
                        Accessible.role: Accessible.Button
                        Accessible.name: "Country: " + ctl.countryName + ", +" + ctl.countryDial
                        onClicked: ctl.pickCountry()
                        background: null
                        contentItem: RowLayout {
                            spacing: 4
                            Label { text: ctl.countryFlag; font.pixelSize: 19 }
                            Label {
                                text: "+" + ctl.countryDial
                                color: Theme.text
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                font.underline: countryButton.visualFocus
                            }
                            AuthIcon { name: "arrow_drop_down"; size: 20; color: Theme.slate }
                        }
                    }
                    Rectangle { width: 1; height: 26; color: Theme.line }
                }
            }
        }
        Label {
            Layout.topMargin: 18
            Layout.bottomMargin: 9
            text: "How should we send your code?"
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 11
            MethodChip {
                objectName: "verifyPhoneMethodSms"
                selected: ctl.method === "sms"
                iconName: "sms"
                title: "Text me"
                subtitle: "SMS code"
                onClicked: ctl.method = "sms"
            }
            MethodChip {
                objectName: "verifyPhoneMethodCall"
                selected: ctl.method === "call"
                iconName: "call"
                title: "Call me"
                subtitle: "Read aloud"
                onClicked: ctl.method = "call"
            }
        }
    }

    // Phase 2: the code.
    ColumnLayout {
        Layout.fillWidth: true
        visible: ctl.codeSent
        spacing: 0
        AuthAddressRow {
            objectName: "verifyPhoneSentTo"
            changeName: "verifyPhoneChange"
            address: ctl.sentTo
            iconName: "sms"
            onChange: ctl.change()
        }
        Label {
            Layout.topMargin: 18
            Layout.bottomMargin: 9
            text: "Verification Code"
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        AuthInputBox {
            id: codeBox
            fieldName: "verifyPhoneCode"
            placeholderText: "Enter code"
            accessibleName: "Verification Code"
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
            horizontalAlignment: TextInput.AlignHCenter
            fontSize: 24
            letterSpacing: 8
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
                    (ctl.codeSent ? codeBox : phoneBox).field.forceActiveFocus()
                }
            }
        }
        AuthResendLine {
            objectName: "verifyPhoneResend"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            prefix: "Didn’t receive it?  "
            countdownLabel: "Resend"
            cooldown: ctl.cooldown
            mmss: ctl.mmss
            resending: ctl.resending
            onResend: {
                ctl.resend()
                codeBox.field.forceActiveFocus()
            }
        }
        AbstractButton {
            id: callInstead
            objectName: "verifyPhoneCallInstead"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            enabled: ctl.cooldown === 0 && !ctl.resending
            // Reached by Tab; a tap leaves the focus in the code field.
            focusPolicy: Qt.TabFocus
            font.capitalization: Font.MixedCase
            Accessible.role: Accessible.Button
            Accessible.name: "Call me with the code instead"
            onClicked: {
                ctl.callInstead()
                codeBox.field.forceActiveFocus()
            }
            background: null
            contentItem: RowLayout {
                spacing: 6
                AuthIcon { name: "call"; size: 15; color: ctl.cooldown === 0 ? Theme.indigo : Theme.slate }
                Label {
                    text: "Call me with the code instead"
                    color: ctl.cooldown === 0 ? Theme.indigo : Theme.slate
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    font.underline: callInstead.visualFocus
                }
            }
        }
    }

    Label {
        objectName: "verifyPhoneError"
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
        objectName: "verifyPhoneSubmit"
        Layout.fillWidth: true
        Layout.topMargin: 20
        label: ctl.codeSent ? "Verify Phone" : (ctl.method === "call" ? "Call Me With the Code" : "Send Code")
        loading: ctl.loading
        onClicked: ctl.codeSent ? ctl.verify() : ctl.sendSelected()
    }
    AuthLinkLine {
        lead: "Wrong account?  "
        link: "Log out"
        linkName: "verifyPhoneLogout"
        onActivated: ctl.logout()
    }
}
