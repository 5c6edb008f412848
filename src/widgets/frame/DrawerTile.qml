import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// One drawer entry: an icon box in the entry's colour, the bold label, and optional trailing
// content (children). Lit entries get a tinted row and a filled box; danger entries are rose.
AbstractButton {
    id: root
    property string iconName: "info"
    property color color: Theme.indigo
    property string label
    property bool selected: false
    property bool danger: false
    default property alias trailing: trailingSlot.data
    readonly property color tone: danger && !selected ? Theme.rose : color

    implicitWidth: 280
    implicitHeight: 52
    focusPolicy: Qt.StrongFocus
    text: label
    Accessible.name: label
    leftPadding: 10
    rightPadding: 12

    background: Rectangle {
        radius: 14
        color: root.selected ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.12)
                             : root.hovered ? Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.04) : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
        FocusRing { visible: root.visualFocus; radius: 16; gap: 0 }
    }
    contentItem: RowLayout {
        spacing: 12
        Item {
            implicitWidth: 36
            implicitHeight: 36
            GradientBox {
                anchors.fill: parent
                visible: root.selected
                radius: 10
                colors: [root.color, Qt.lighter(root.color, 1.25)]
            }
            Rectangle {
                anchors.fill: parent
                visible: !root.selected
                radius: 10
                color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.14)
            }
            Icon {
                anchors.centerIn: parent
                name: root.iconName
                size: 20
                color: root.selected ? "white" : root.tone
            }
        }
        Label {
            Layout.fillWidth: true
            text: root.label
            elide: Text.ElideRight
            color: root.danger && !root.selected ? Theme.rose : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        Row {
            id: trailingSlot
        }
    }
}
