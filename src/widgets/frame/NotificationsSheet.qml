import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The notifications sheet: opens at 60 % of the window's height and is dragged by its handle
// between 40 % and 92 %; dragging it well below that closes it. Tapping an unread tile marks it read.
SheetContent {
    id: root

    readonly property real windowHeight: Window.height > 0 ? Window.height : 800
    readonly property alias fraction: drag.fraction
    maxHeightRatio: drag.maximum
    implicitWidth: 560
    implicitHeight: Math.round(windowHeight * fraction)
    dragOffset: drag.pull

    // A drag anywhere moves the sheet between 40 % and 92 %; the list scrolls with it.
    SheetDrag {
        id: drag
        fraction: 0.6
        minimum: 0.4
        maximum: 0.92
        scroller: list
        onCloseRequested: root.done(undefined)
    }

    NotificationsSheetModel { id: sheet }

    Accessible.role: Accessible.Dialog
    Accessible.name: "Notifications"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The drag handle.
        Item {
            id: handle
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            Rectangle {
                anchors.centerIn: parent
                width: 44
                height: 5
                radius: 3
                color: Theme.line
            }
            HoverHandler { cursorShape: Qt.SizeVerCursor }
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 12
            text: "Notifications"
            font.pixelSize: 18
            font.weight: Font.ExtraBold
            color: Theme.text
            Accessible.role: Accessible.Heading
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.line }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: sheet.phase === ListPhase.Loading
                running: visible
                Accessible.name: "Loading notifications"
            }
            Label {
                anchors.centerIn: parent
                visible: sheet.phase === ListPhase.Error
                text: "Could not load notifications."
                color: Theme.slate
            }
            Column {
                anchors.centerIn: parent
                visible: sheet.phase === ListPhase.Empty
                spacing: 10
                Icon { anchors.horizontalCenter: parent.horizontalCenter; name: "notifications_off"; size: 40; color: Theme.slate }
                Label { text: "You're all caught up"; color: Theme.slate; font.pixelSize: 14 }
            }

            ListView {
                id: list
                objectName: "notificationList"
                anchors.fill: parent
                anchors.margins: 16
                visible: sheet.phase === ListPhase.List
                clip: true
                spacing: 10
                model: visible ? sheet.tiles : []
                keyNavigationEnabled: true
                focus: true
                // The feed is fetched again after a tile is marked read: keep the focused tile.
                property int keptIndex: 0
                onModelChanged: Qt.callLater(() => { if (count > 0) currentIndex = Math.min(keptIndex, count - 1) })
                ScrollBar.vertical: ScrollBar {}
                WheelScroll { scroller: list }

                delegate: AbstractButton {
                    id: tile
                    required property var modelData
                    required property int index
                    readonly property bool unread: modelData.unread
                    readonly property color kind: Theme.tone(modelData.tone)
                    width: ListView.view.width
                    focus: ListView.isCurrentItem
                    onActiveFocusChanged: if (activeFocus) list.keptIndex = index
                    implicitHeight: Math.max(64, textLabel.implicitHeight + 28)
                    padding: 0
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.text + (unread ? ", unread" : "")
                    onClicked: {
                        list.keptIndex = index
                        sheet.tap(index)
                    }

                    background: Rectangle {
                        radius: 16
                        color: tile.unread ? Qt.rgba(tile.kind.r, tile.kind.g, tile.kind.b, 0.08) : Theme.card
                        border.width: 1
                        border.color: tile.unread ? Qt.rgba(tile.kind.r, tile.kind.g, tile.kind.b, 0.25) : Theme.line
                        FocusRing { visible: tile.visualFocus; radius: 16 }
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        Rectangle {
                            Layout.leftMargin: 14
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 40
                            radius: 12
                            color: Qt.rgba(tile.kind.r, tile.kind.g, tile.kind.b, 0.14)
                            Icon { anchors.centerIn: parent; name: tile.modelData.icon; size: 22; color: tile.kind }
                        }
                        Label {
                            id: textLabel
                            Layout.fillWidth: true
                            Layout.topMargin: 14
                            Layout.bottomMargin: 14
                            text: tile.modelData.text
                            wrapMode: Text.Wrap
                            font.pixelSize: 14
                            font.weight: tile.unread ? Font.Bold : Font.Normal
                            color: Theme.text
                        }
                        Rectangle {
                            Layout.rightMargin: 14
                            visible: tile.unread
                            Layout.preferredWidth: 8
                            Layout.preferredHeight: 8
                            radius: 4
                            color: tile.kind
                        }
                        Item { visible: !tile.unread; Layout.preferredWidth: 6 }
                    }
                }
            }
        }
    }
}
