import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// Stand-in for the saved-text button until the text-to-speech library lands: same face and API.
AbstractButton {
    id: root
    property string label
    signal picked(var message)
    implicitHeight: 36
    implicitWidth: row.implicitWidth + 16
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 10
        color: root.down || root.hovered ? Qt.rgba(0x8B / 255, 0x5C / 255, 0xF6 / 255, 0.08) : "transparent"
        FocusRing { visible: root.visualFocus; radius: 10 }
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon { name: "record_voice_over"; size: 18; color: "#8B5CF6" }
            Label { text: root.label; color: "#8B5CF6"; font.pixelSize: 14; font.weight: Font.Bold }
        }
    }
}
