import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Set up authenticator": the secret to add to an authenticator app (tap to copy), the 6-digit
// code and "Verify". Only "Cancel" closes it: neither a tap outside nor Escape does.
SheetContent {
    id: root
    objectName: "twoFactorDialog"
    Accessible.name: "Set up authenticator"
    property SettingsTwoFactorDialogState dialog: null
    readonly property bool busy: dialog ? dialog.busy : false
    closeOnPressOutside: false

    implicitWidth: 440
    implicitHeight: column.implicitHeight + 48
    onDialogChanged: if (!dialog) root.done(undefined)

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 14

        Label {
            text: "Set up authenticator"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            text: "Add this secret key to Google Authenticator, Authy or 1Password, then enter the 6-digit code."
            wrapMode: Text.Wrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        // The secret: tap (or Space/Enter) copies it.
        AbstractButton {
            id: secretBox
            objectName: "secretBox"
            Layout.fillWidth: true
            implicitHeight: Math.max(52, secretText.implicitHeight + 28)
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Copy secret key"
            onClicked: if (root.dialog) root.dialog.copySecret()
            background: Rectangle {
                radius: 12
                color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, secretBox.down ? 0.16 : 0.08)
                border.width: 1
                border.color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.25)
                FocusRing { visible: secretBox.visualFocus; radius: 14 }
            }
            contentItem: RowLayout {
                spacing: 10
                TextEdit {
                    id: secretText
                    objectName: "secretText"
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    text: root.dialog ? root.dialog.secret : ""
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnTab: false
                    wrapMode: TextEdit.WrapAnywhere
                    color: Theme.text
                    selectionColor: Theme.indigo
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    font.letterSpacing: 1.5
                    Accessible.ignored: true
                    // The text takes the press for selecting; a tap on it still copies, a drag selects.
                    TapHandler {
                        gesturePolicy: TapHandler.DragThreshold
                        onTapped: secretBox.clicked()
                    }
                }
                Icon {
                    Layout.rightMargin: 14
                    name: "content_copy"
                    size: 20
                    color: Theme.indigo
                }
            }
        }
        SettingsField {
            id: code
            focus: true
            Layout.fillWidth: true
            fieldName: "twoFactorCode"
            label: "6-digit code"
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: 6
            text: root.dialog ? root.dialog.code : ""
            onEdited: (text) => { if (root.dialog) root.dialog.code = text }
            onSubmitted: if (root.dialog && !root.busy) root.dialog.verify()
        }
        Label {
            objectName: "twoFactorError"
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
                objectName: "twoFactorCancel"
                look: "text"
                label: "Cancel"
                enabled: !root.busy
                onClicked: root.done(false)
            }
            SettingsButton {
                objectName: "twoFactorVerify"
                look: "filled"
                label: "Verify"
                enabled: !root.busy
                onClicked: if (root.dialog) root.dialog.verify()
            }
        }
    }
}
