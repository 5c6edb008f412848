import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The "New" sheet of campaign shortcuts. Closes with the chosen route; the caller navigates.
SheetContent {
    id: root
    Accessible.name: "Quick actions"

    implicitWidth: 560
    implicitHeight: column.implicitHeight + 36 + card.anchors.bottomMargin
    // The sheet is transparent; the card floats inside it, clear of the window's edges.
    panelColor: "transparent"

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 12
        radius: 24
        color: Theme.surface
    }

    ShellController { id: ctl }

    // Dragged down, the sheet follows the pointer; let go past half its height, it closes.
    DragHandler {
        id: drag
        target: null
        xAxis.enabled: false
        // Scene positions: the sheet moves under the pointer.
        property real startY: 0
        onCentroidChanged: if (active) root.dragOffset = Math.max(0, centroid.scenePosition.y - startY)
        onActiveChanged: {
            if (active) {
                startY = centroid.scenePosition.y
                return
            }
            if (root.dragOffset > root.height * 0.5)
                root.done(undefined)
            else
                settle.restart()
        }
    }
    NumberAnimation { id: settle; target: root; property: "dragOffset"; to: 0; duration: 200; easing.type: Easing.OutCubic }

    // Rows play their entrance when the sheet opens; rows that come later (a change of add-ons
    // while it is open) stand at once.
    property bool entered: false
    Component.onCompleted: enteredLater.start()
    // A timer of the sheet's own, so nothing runs once the sheet is gone.
    Timer { id: enteredLater; interval: 0; onTriggered: root.entered = true }

    ColumnLayout {
        id: column
        x: card.x + 20
        y: 12
        width: card.width - 40
        spacing: 10

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 4
            radius: 2
            color: Theme.line
        }
        RowLayout {
            Layout.topMargin: 8
            Layout.bottomMargin: 4
            spacing: 12
            IconChip { icon: "auto_awesome"; size: 44; radius: 14; iconSize: 22 }
            ColumnLayout {
                spacing: 2
                Label {
                    text: "Quick actions"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.ExtraBold
                }
                Label {
                    text: "Pick a task to get started"
                    color: Theme.slate
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
        Repeater {
            model: ctl.quickActions
            delegate: AbstractButton {
                id: tile
                required property var modelData
                required property int index
                objectName: "quick_" + modelData.title
                Layout.fillWidth: true
                implicitHeight: 68
                focusPolicy: Qt.StrongFocus
                text: modelData.title
                Accessible.name: modelData.title
                Accessible.description: modelData.subtitle
                opacity: 0
                transform: Translate { id: shift }
                Component.onCompleted: root.entered ? entrance.settle() : entrance.start()
                Entrance {
                    id: entrance
                    target: tile
                    shift: shift
                    delay: tile.index * 60
                    duration: 260
                    distance: tile.width * 0.06
                }
                onClicked: root.done(modelData.route)
                background: Rectangle {
                    radius: 16
                    color: tile.hovered ? Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.04) : "transparent"
                    border.width: 1
                    border.color: Theme.line
                    FocusRing { visible: tile.visualFocus; radius: 18; gap: 0 }
                }
                contentItem: RowLayout {
                    spacing: 14
                    GradientBox {
                        Layout.leftMargin: 12
                        implicitWidth: 46
                        implicitHeight: 46
                        radius: 14
                        colors: Theme.gradient(tile.modelData.gradient)
                        direction: Theme.horizontalGradient(tile.modelData.gradient) ? GradientBox.Horizontal : GradientBox.Diagonal
                        Icon { anchors.centerIn: parent; name: tile.modelData.icon; size: 24; color: "white" }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: tile.modelData.title
                            elide: Text.ElideRight
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }
                        Label {
                            Layout.fillWidth: true
                            text: tile.modelData.subtitle
                            wrapMode: Text.Wrap
                            color: Theme.slate
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                    Icon { Layout.rightMargin: 12; name: "chevron_right"; size: 22; color: Theme.slate }
                }
            }
        }
    }
}
