import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The outlined companion of GradientButton in the contacts dialogs.
AbstractButton {
    id: ob
    property string label
    property string glyph
    property color tint: Theme.indigo

    implicitHeight: 54
    implicitWidth: Math.max(110, row.implicitWidth + 32)
    padding: 0
    focusPolicy: Qt.StrongFocus
    text: label
    opacity: enabled ? 1 : 0.55
    Accessible.role: Accessible.Button
    Accessible.name: label
    background: Rectangle {
        radius: 16
        color: ob.down ? Qt.rgba(ob.tint.r, ob.tint.g, ob.tint.b, 0.12) : (ob.hovered ? Qt.rgba(ob.tint.r, ob.tint.g, ob.tint.b, 0.06) : "transparent")
        border.width: 1.5
        border.color: Qt.rgba(ob.tint.r, ob.tint.g, ob.tint.b, 0.55)
        FocusRing { visible: ob.visualFocus; radius: 18 }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Icon {
                visible: ob.glyph !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: ob.glyph
                size: 18
                color: ob.tint
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: ob.label
                color: ob.tint
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
            }
        }
    }
}
