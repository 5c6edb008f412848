import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Disable two-factor": the password, "Cancel" and a rose "Disable". Closes with the password
// as typed for "Disable", with false otherwise (a tap outside counts as "Cancel").
SheetContent {
    id: root
    objectName: "disableTwoFactorDialog"
    Accessible.name: "Disable two-factor"

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 14

        Label {
            text: "Disable two-factor"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        SettingsField {
            id: password
            focus: true
            Layout.fillWidth: true
            fieldName: "disablePassword"
            label: "Confirm your password"
            obscured: true
            onSubmitted: root.done(password.input.text)
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            SettingsButton {
                objectName: "disableCancel"
                look: "text"
                label: "Cancel"
                onClicked: root.done(false)
            }
            SettingsButton {
                objectName: "disableConfirm"
                look: "filled"
                tint: Theme.rose
                label: "Disable"
                onClicked: root.done(password.input.text)
            }
        }
    }
}
