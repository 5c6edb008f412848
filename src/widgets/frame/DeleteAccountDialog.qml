import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// Asks before the account is deleted: closes with true for "Delete", false for "Cancel".
SheetContent {
    id: root
    Accessible.name: "Delete account?"

    implicitWidth: 400
    implicitHeight: column.implicitHeight + 48

    component DialogAction: AbstractButton {
        id: action
        property string label
        property bool filled: false
        focusPolicy: Qt.StrongFocus
        text: label
        Accessible.name: label
        leftPadding: 20
        rightPadding: 20
        topPadding: 10
        bottomPadding: 10
        background: Rectangle {
            radius: 20
            color: action.filled ? (action.down ? Qt.darker(Theme.rose, 1.1) : Theme.rose)
                                 : (action.hovered ? Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.08) : "transparent")
            FocusRing { visible: action.visualFocus; radius: 22 }
        }
        contentItem: Label {
            text: action.label
            color: action.filled ? "white" : Theme.indigo
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
        }
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 12

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "delete_forever"
            size: 40
            color: Theme.rose
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Delete account?"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.ExtraBold
        }
        Label {
            Layout.fillWidth: true
            text: "This permanently deletes your account and erases your data. This cannot be undone."
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            spacing: 8
            DialogAction {
                objectName: "cancelButton"
                label: "Cancel"
                focus: true
                onClicked: root.done(false)
            }
            DialogAction {
                objectName: "deleteButton"
                label: "Delete"
                filled: true
                onClicked: root.done(true)
            }
        }
    }
}
