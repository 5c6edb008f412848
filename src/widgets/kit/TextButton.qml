import QtQuick
import QtQuick.Controls
import Orvinta

// A text button: `text` (and an optional leading `iconName`) in `tint` with no box; `outlined`
// adds a border in `tint`; `filled` is white on `tint`, for the one that goes ahead in a dialog.
// Texts stand as written.
AbstractButton {
    id: root
    property string iconName
    property color tint: Theme.indigo
    property bool filled: false
    property bool outlined: false
    property bool bold: true

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    font.capitalization: Font.MixedCase // the style would draw button texts in capitals
    leftPadding: filled ? 20 : 12
    rightPadding: filled ? 20 : 12
    topPadding: 10
    bottomPadding: 10
    opacity: enabled ? 1 : 0.55
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        radius: root.outlined ? 16 : 20
        border.width: root.outlined ? 1.5 : 0
        border.color: root.tint
        color: root.filled ? (root.down ? Qt.darker(root.tint, 1.1) : root.tint)
                           : Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.down ? 0.14 : (root.hovered ? 0.08 : 0))
        FocusRing { visible: root.visualFocus; radius: parent.radius + 2 }
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon {
                visible: root.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: root.iconName
                size: 18
                color: root.filled ? "white" : root.tint
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: root.filled ? "white" : root.tint
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: root.bold ? Font.Bold : Font.DemiBold
            }
        }
    }
}
