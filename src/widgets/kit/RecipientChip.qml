import QtQuick
import QtQuick.Controls
import Orvinta

// A cyan recipient pill; only its close icon removes it (`onRemove`). Never wider than the
// row it stands in: a long address is cut in its middle and the close icon stays in reach.
Item {
    id: root
    property string label
    property real maximumWidth: parent ? parent.width : Number.POSITIVE_INFINITY
    signal remove()

    implicitWidth: Math.min(name.implicitWidth + row.spacing + close.implicitWidth + 18, maximumWidth)
    implicitHeight: row.implicitHeight + 14
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.12)
    }
    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Label {
            id: name
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 18 - close.width - row.spacing)
            elide: Text.ElideMiddle
            text: root.label
            color: Theme.cyan
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Bold
        }
        AbstractButton {
            id: close
            objectName: "removeButton"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 16
            implicitHeight: 16
            padding: 0
            focusPolicy: Qt.StrongFocus
            font.capitalization: Font.MixedCase // texts stand as written
            Accessible.name: "Remove " + root.label
            onClicked: root.remove()
            contentItem: Icon { name: "close"; size: 16; color: Theme.cyan }
            background: FocusRing { visible: close.visualFocus; radius: 8; gap: 2 }
        }
    }
}
