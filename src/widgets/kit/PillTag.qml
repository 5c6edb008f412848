import QtQuick
import QtQuick.Controls
import Orvinta

// A small pill in a 14 % tint of `color`, with an optional icon before the label.
Item {
    id: root
    property string label
    property color color: Theme.indigo
    property string icon

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.14)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Icon {
            visible: root.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 13
            color: root.color
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            color: root.color
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Bold
        }
    }
}
