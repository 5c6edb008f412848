import QtQuick
import QtQuick.Controls
import Orvinta

// The status pill: the text as received, in small bold letters of its status colour on a
// fully rounded 14 % tint of it.
Item {
    id: root
    property string status
    readonly property color tint: Theme.tone(HistoryKit.statusTone(status))

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    Accessible.role: Accessible.StaticText
    Accessible.name: status

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.14)
    }
    Label {
        id: label
        anchors.centerIn: parent
        text: root.status
        color: root.tint
        font.pixelSize: 11
        font.weight: Font.Bold
    }
}
