import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/register": a new account with the live password checklist.
AuthPage {
    id: root
    objectName: "registerScreen"
    // Once the page has settled in the page stack, typing goes to the field marked `focus`.
    StackView.onActivated: forceActiveFocus()
    title: "Create Account"
    subtitle: "Sign up to get started with Orvinta"

    RegisterScreenState { id: ctl }

    component Rule: RowLayout {
        property bool met: false
        property string label: ""
        Layout.fillWidth: true
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: label + (met ? ", met" : ", not met")
        AuthIcon {
            name: parent.met ? "check_circle" : "check_circle_outline"
            size: 16
            color: parent.met ? Theme.green : Theme.slate
        }
        Label {
            Layout.fillWidth: true
            text: parent.label
            elide: Text.ElideRight
            maximumLineCount: 1
            color: parent.met ? Theme.text : Theme.slate
            font.pixelSize: 12
            font.weight: parent.met ? Font.DemiBold : Font.Medium
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 14
        // Enter moves from field to field and submits from the confirmation; Tab visits the
        // fields first and the two show-password buttons after them.
        AuthInputBox {
            id: nameBox
            fieldName: "registerName"
            iconName: "person"
            placeholderText: "Full Name"
            text: ctl.name
            onTextChanged: ctl.name = text
            startFocus: true
            nextField: emailBox.field
        }
        AuthInputBox {
            id: emailBox
            fieldName: "registerEmail"
            iconName: "mail"
            placeholderText: "Email Address"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            text: ctl.email
            onTextChanged: ctl.email = text
            nextField: phoneBox.field
        }
        AuthInputBox {
            id: phoneBox
            fieldName: "registerPhone"
            iconName: "phone"
            placeholderText: "Phone Number"
            inputMethodHints: Qt.ImhDialableCharactersOnly
            text: ctl.phone
            onTextChanged: ctl.phone = text
            nextField: passwordBox.field
        }
        AuthInputBox {
            id: passwordBox
            fieldName: "registerPassword"
            iconName: "lock"
            placeholderText: "Create Password"
            password: true
            obscured: ctl.obscurePassword
            text: ctl.password
            onTextChanged: ctl.password = text
            onToggleObscure: ctl.obscurePassword = !ctl.obscurePassword
            nextField: confirmBox.field
            tabTo: confirmBox.field
            eyeTabTo: confirmBox.eyeButton
            eyeBacktabTo: confirmBox.field
        }
        AuthInputBox {
            id: confirmBox
            fieldName: "registerConfirm"
            iconName: "lock"
            placeholderText: "Confirm Password"
            password: true
            obscured: ctl.obscureConfirm
            text: ctl.confirm
            onTextChanged: ctl.confirm = text
            onToggleObscure: ctl.obscureConfirm = !ctl.obscureConfirm
            onAccepted: ctl.submit()
            tabTo: passwordBox.eyeButton
            backtabTo: passwordBox.field
            eyeBacktabTo: passwordBox.eyeButton
        }
    }

    RowLayout {
        objectName: "registerChecklist"
        Layout.fillWidth: true
        Layout.topMargin: 16
        spacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 6
            Rule { label: "At least 8 characters"; met: ctl.len8 }
            Rule { label: "One uppercase letter"; met: ctl.upper }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 6
            Rule { label: "One lowercase letter"; met: ctl.lower }
            Rule { label: "One number or special character"; met: ctl.numSpecial }
        }
    }
    AuthErrorBanner {
        objectName: "registerError"
        Layout.topMargin: 12
        message: ctl.error
    }
    GradientButton {
        objectName: "registerSubmit"
        Layout.fillWidth: true
        Layout.topMargin: 22
        label: "Register"
        loading: ctl.loading
        onClicked: ctl.submit()
    }
    AuthLinkLine {
        lead: "Already have an account?  "
        link: "Login"
        linkName: "registerLogin"
        onActivated: ctl.goLogin()
    }
}
