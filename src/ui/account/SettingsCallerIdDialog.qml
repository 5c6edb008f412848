import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Verify your caller ID": the code from the text or the call, and "Verify". Only "Cancel" closes
// it: neither a tap outside nor Escape does.
SheetContent {
    id: root
    objectName: "callerIdDialog"
    Accessible.name: "Verify your caller ID"
    property SettingsCallerIdDialogState dialog: null
    readonly property bool busy: dialog ? dialog.busy : false
    closeOnPressOutside: false

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 48
    onDialogChanged: if (!dialog) root.done(undefined)

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 14

        Label {
            text: "Verify your caller ID"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            objectName: "callerIdPrompt"
            Layout.fillWidth: true
            text: root.dialog ? root.dialog.prompt : "Enter the code we texted you."
            wrapMode: Text.Wrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        SettingsField {
            id: code
            focus: true
            Layout.fillWidth: true
            fieldName: "callerIdCode"
            label: "Verification code"
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: 8
            text: root.dialog ? root.dialog.code : ""
            onEdited: (text) => { if (root.dialog) root.dialog.code = text }
            onSubmitted: if (root.dialog && !root.busy) root.dialog.verify()
        }
        Label {
            objectName: "callerIdError"
            Layout.fillWidth: true
            Layout.topMargin: -6
            visible: text !== ""
            text: root.dialog ? root.dialog.error : ""
            color: Theme.rose
            font.family: Theme.fontFamily
            font.pixelSize: 13
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            SettingsButton {
                objectName: "callerIdCancel"
                look: "text"
                label: "Cancel"
                enabled: !root.busy
                onClicked: root.done(false)
            }
            SettingsButton {
                objectName: "callerIdVerify"
                look: "filled"
                label: "Verify"
                enabled: !root.busy
                onClicked: if (root.dialog) root.dialog.verify()
            }
        }
    }
}
