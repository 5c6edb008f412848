import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The detail sheet of a history row: a handle, the tile with the title and the status pill, a
// divider, then one line per detail (a 116 px muted label beside the value, "—" when empty).
SheetContent {
    id: root
    cornerRadius: 24
    property string icon: "sms"
    property int tone: 4 // tone::Indigo
    readonly property color tint: Theme.tone(root.tone)
    property string title
    property string status
    property var rows: []

    implicitWidth: 560
    implicitHeight: column.implicitHeight + 28
    Accessible.role: Accessible.Dialog
    Accessible.name: title
    dragOffset: drag.pull

    // As tall as its content: a drag down only pulls it away, and far enough closes it.
    SheetDrag {
        id: drag
        fraction: 0
        minimum: 0
        maximum: 0
        onCloseRequested: root.done(undefined)
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            Layout.bottomMargin: 16
            width: 44; height: 5; radius: 3
            color: Theme.line
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            spacing: 14
            Rectangle {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                radius: 14
                color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.14)
                Icon { anchors.centerIn: parent; name: root.icon; size: 24; color: root.tint }
            }
            Label {
                objectName: "detailTitle"
                Layout.fillWidth: true
                text: root.title
                color: Theme.text
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font.pixelSize: 17
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            StatusBadge {
                visible: root.status !== ""
                status: root.status
            }
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.line }

        Repeater {
            model: root.rows
            RowLayout {
                id: line
                required property var modelData
                Layout.fillWidth: true
                Layout.topMargin: 14
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label + ": " + modelData.value
                Label {
                    Layout.preferredWidth: 116
                    Layout.alignment: Qt.AlignTop
                    text: line.modelData.label
                    color: Theme.slate
                    font.pixelSize: 14
                }
                Label {
                    Layout.fillWidth: true
                    text: line.modelData.value
                    color: Theme.text
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
