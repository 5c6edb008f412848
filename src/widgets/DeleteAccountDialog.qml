import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvinta

// Asks before the account is deleted: closes with true for "Delete", false for "Cancel".
Item {
    id: root
    signal done(var result)

    implicitWidth: 400
    implicitHeight: column.implicitHeight + 48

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
            color: "#F43F5E"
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
            Button {
                objectName: "cancelButton"
                text: "Cancel"
                flat: true
                focus: true
                onClicked: root.done(false)
            }
            Button {
                objectName: "deleteButton"
                text: "Delete"
                highlighted: true
                Material.accent: "#F43F5E"
                Material.foreground: "white"
                onClicked: root.done(true)
            }
        }
    }
}
