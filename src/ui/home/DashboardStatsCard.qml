import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// This month's usage: four equal columns separated by thin lines.
SectionCard {
    id: root
    property var stats: []
    padding: 16
    Accessible.role: Accessible.Grouping
    Accessible.name: "This month's usage"

    Row {
        width: parent.width
        Repeater {
            model: root.stats
            Item {
                id: column
                required property var modelData
                required property int index
                width: parent.width / Math.max(1, root.stats.length)
                height: cell.implicitHeight
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label + ": " + modelData.value + " this month"
                Rectangle {
                    visible: column.index > 0
                    width: 1
                    height: parent.height
                    color: Theme.line
                }
                Column {
                    id: cell
                    width: parent.width
                    spacing: 4
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 38; height: 38; radius: 19
                        readonly property color tint: Theme.tone(column.modelData.tone)
                        color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
                        Icon { anchors.centerIn: parent; name: column.modelData.icon; size: 20; color: parent.tint }
                    }
                    Label {
                        width: parent.width - 8
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: column.modelData.value
                        color: Theme.text
                        elide: Text.ElideRight
                        font.pixelSize: 18
                        font.weight: Font.ExtraBold
                    }
                    Label {
                        width: parent.width - 8
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: column.modelData.label
                        color: Theme.slate
                        // One line, whole: a narrow column sets it smaller.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        maximumLineCount: 1
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    Label {
                        width: parent.width - 8
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: "This Month"
                        color: Theme.slate
                        font.pixelSize: 11
                    }
                }
            }
        }
    }
}
