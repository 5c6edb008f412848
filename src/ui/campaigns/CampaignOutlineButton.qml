import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// An outlined button of the campaign screens: an icon and a label in indigo on an indigo outline,
// or a small spinner and the label while `busy`.
AbstractButton {
    id: root
    property string label
    property string iconName
    property bool busy: false
    property color tint: Theme.indigo
    implicitHeight: 48
    implicitWidth: row.implicitWidth + 36
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    opacity: enabled ? 1 : 0.5
    background: Rectangle {
        radius: 14
        color: root.down ? Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.10)
                         : root.hovered ? Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.05) : "transparent"
        border.width: 1.4
        border.color: root.tint
        FocusRing { visible: root.visualFocus; radius: 14 }
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                visible: root.busy
                running: visible
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
            }
            Icon { visible: !root.busy && root.iconName !== ""; name: root.iconName; size: 20; color: root.tint }
            Label {
                text: root.label
                color: root.tint
                font.pixelSize: 15
                font.weight: Font.Bold
            }
        }
    }
}
