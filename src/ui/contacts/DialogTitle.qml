import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The head of the contacts dialogs: an icon tile, the title over the subtitle, a close button.
RowLayout {
    id: head
    property string icon: "person_add"
    property string title
    property string subtitle
    signal closeTapped()

    spacing: 12
    IconChip {
        icon: head.icon
        size: 42
        radius: 13
        iconSize: 22
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            Layout.fillWidth: true
            text: head.title
            wrapMode: Text.Wrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            visible: head.subtitle !== ""
            text: head.subtitle
            wrapMode: Text.Wrap
            color: Theme.slate
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
    AbstractButton {
        id: close
        objectName: "dialogClose"
        Layout.alignment: Qt.AlignTop
        implicitWidth: 34
        implicitHeight: 34
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: "Close"
        onClicked: head.closeTapped()
        background: Rectangle {
            radius: 17
            color: close.down ? Theme.line : Theme.inputFill
            FocusRing { visible: close.visualFocus; radius: 19 }
        }
        contentItem: Item {
            Icon { anchors.centerIn: parent; name: "close"; size: 18; color: Theme.slate }
        }
    }
}
