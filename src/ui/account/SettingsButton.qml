import QtQuick
import QtQuick.Controls
import Orvinta

// The page's and the dialogs' plain buttons: "outlined" (a 1.4 px border in `tint`, at least
// 48 px high), "filled" (solid `tint`, white text) or "text" (the label alone).
AbstractButton {
    id: root
    property string label
    property string glyph
    property color tint: Theme.indigo
    property string look: "outlined"
    readonly property color ink: look === "filled" ? "white" : tint

    implicitHeight: look === "text" ? 36 : 48
    implicitWidth: row.implicitWidth + (look === "text" ? 16 : 32)
    padding: 0
    focusPolicy: Qt.StrongFocus
    text: label
    opacity: enabled ? 1 : 0.55
    Accessible.role: Accessible.Button
    Accessible.name: label

    background: Rectangle {
        radius: root.look === "text" ? 10 : 14
        color: root.look === "filled" ? (root.down ? Qt.darker(root.tint, 1.1) : root.tint)
                                      : Qt.rgba(root.tint.r, root.tint.g, root.tint.b,
                                                root.down ? 0.16 : (root.hovered ? 0.08 : 0))
        border.width: root.look === "outlined" ? 1.4 : 0
        border.color: root.tint
        FocusRing { visible: root.visualFocus; radius: parent.radius + 2 }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Icon {
                visible: root.glyph !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: root.glyph
                size: 19
                color: root.ink
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                color: root.ink
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Bold
            }
        }
    }
}
