import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Change password": three hidden fields, the error under the third, "Cancel" and "Update".
// A tap outside closes it like "Cancel".
SheetContent {
    id: root
    objectName: "passwordDialog"
    Accessible.name: "Change password"
    property SettingsPasswordDialogState dialog: null
    readonly property bool busy: dialog ? dialog.busy : false

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 48
    onDialogChanged: if (!dialog) root.done(undefined)

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 12

        Label {
            text: "Change password"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        SettingsField {
            id: current
            focus: true
            Layout.fillWidth: true
            fieldName: "currentPassword"
            label: "Current password"
            obscured: true
            text: root.dialog ? root.dialog.currentPassword : ""
            onEdited: (text) => { if (root.dialog) root.dialog.currentPassword = text }
            onSubmitted: next.forceActiveFocus()
        }
        SettingsField {
            id: next
            Layout.fillWidth: true
            fieldName: "newPassword"
            label: "New password (min 8)"
            obscured: true
            text: root.dialog ? root.dialog.newPassword : ""
            onEdited: (text) => { if (root.dialog) root.dialog.newPassword = text }
            onSubmitted: confirm.forceActiveFocus()
        }
        SettingsField {
            id: confirm
            Layout.fillWidth: true
            fieldName: "confirmPassword"
            label: "Confirm new password"
            obscured: true
            text: root.dialog ? root.dialog.confirmPassword : ""
            onEdited: (text) => { if (root.dialog) root.dialog.confirmPassword = text }
            onSubmitted: if (root.dialog && !root.busy) root.dialog.update()
        }
        Label {
            objectName: "passwordError"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.dialog ? root.dialog.error : ""
            wrapMode: Text.Wrap
            color: Theme.rose
            font.family: Theme.fontFamily
            font.pixelSize: 13
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 4
            spacing: 8
            SettingsButton {
                objectName: "passwordCancel"
                look: "text"
                label: "Cancel"
                enabled: !root.busy
                onClicked: root.done(false)
            }
            SettingsButton {
                objectName: "passwordUpdate"
                look: "filled"
                label: root.busy ? "Updating\u2026" : "Update"
                enabled: !root.busy
                onClicked: if (root.dialog) root.dialog.update()
            }
        }
    }
}
