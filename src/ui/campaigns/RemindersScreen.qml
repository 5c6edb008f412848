import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/reminders": the scheduled reminders with cancel for pending ones, and the add button that
// opens the create sheet. Pull the list down, press F5 or Ctrl+R, or use the refresh button.
Item {
    id: root
    objectName: "remindersScreen"
    implicitWidth: 1000
    implicitHeight: 760
    Component.onCompleted: list.forceActiveFocus()
    StackView.onActivated: list.forceActiveFocus()

    RemindersScreenState { id: screen }

    // A closed sheet hands the focus back to the list (once its exit has played).
    Connections {
        target: Sheets
        function onFinished() { refocus.restart() }
    }
    Timer {
        id: refocus
        interval: 220
        onTriggered: {
            // Only when the focus went nowhere: not while another sheet or this page holds it.
            for (let p = root.Window.activeFocusItem; p; p = p.parent)
                if (p === root || p === root.Overlay.overlay)
                    return
            list.forceActiveFocus()
        }
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        context: Qt.WindowShortcut
        onActivated: screen.refresh()
    }

    AppShell {
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            title: "Reminders"
            showUpgrade: false
            HeaderIconButton {
                objectName: "addReminder"
                icon.name: "alarm_add"
                accessibleName: "New reminder"
                ToolTip.visible: hovered
                ToolTip.text: "New reminder"
                onTap: screen.openCreate()
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.maximumWidth: 880
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Item { Layout.fillWidth: true }
                HeaderIconButton {
                    objectName: "refreshButton"
                    icon.name: "refresh"
                    accessibleName: "Refresh"
                    implicitWidth: 34
                    implicitHeight: 34
                    ToolTip.visible: hovered
                    ToolTip.text: "Refresh (F5)"
                    onTap: screen.refresh()
                }
            }

            RefreshList {
                id: list
                objectName: "remindersList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumWidth: 880
                Layout.alignment: Qt.AlignHCenter
                leftMargin: 16
                rightMargin: 16
                spacing: 12
                refreshing: screen.refreshing
                onRefreshRequested: screen.refresh()
                Accessible.name: "Reminders"
                model: screen.phase === ListPhase.List ? screen.cards : []

                header: ListState {
                    width: ListView.view ? ListView.view.width - 32 : 360
                    visible: screen.phase !== ListPhase.List
                    height: visible ? implicitHeight : 0
                    loading: screen.phase === ListPhase.Loading
                    viewHeight: ListView.view ? ListView.view.height - ListView.view.topMargin - ListView.view.bottomMargin : 0
                    icon: screen.phase === ListPhase.Error ? "error_outline" : "alarm_off"
                    title: screen.phase === ListPhase.Error ? "Could not load reminders." : "No reminders yet"
                    subtitle: screen.phase === ListPhase.Empty ? "Schedule an SMS, voice or WhatsApp reminder." : ""
                    topSpace: 120
                    iconOpacity: 0.5
                    titleWeight: Font.Bold
                }

                // A reminder card: the channel tile, the message over the time and number, cancel or the status.
                delegate: FocusScope {
                    id: card
                    required property var modelData
                    required property int index
                    readonly property color tint: Theme.tone(modelData.tone)
                    width: ListView.view.width - 32
                    implicitHeight: Math.max(74, cardRow.implicitHeight + 24)
                    focus: ListView.isCurrentItem
                    activeFocusOnTab: true
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.message + ", " + modelData.time + " \u00B7 " + modelData.toNumber
                                     + (modelData.pending ? "" : ", " + modelData.status)

                    // Entrance: fade in over 320 ms, index × 50 ms after the list arrived, sliding in from the side.
                    transform: Translate { id: shift; x: 0 }
                    Component.onCompleted: {
                        const delay = list.entranceDelay(index, 50)
                        if (delay < 0)
                            return
                        card.opacity = 0
                        shift.x = 24
                        entrance.delay = delay
                        entrance.start()
                    }
                    SequentialAnimation {
                        id: entrance
                        property int delay: 0
                        PauseAnimation { duration: entrance.delay }
                        ParallelAnimation {
                            NumberAnimation { target: card; property: "opacity"; to: 1; duration: 320; easing.type: Easing.OutCubic }
                            NumberAnimation { target: shift; property: "x"; to: 0; duration: 320; easing.type: Easing.OutCubic }
                        }
                    }

                    SoftShadow {
                        anchors.fill: fill
                        anchors.margins: -extent
                        radius: 18
                        blur: 14
                        offsetY: 5
                        color: Theme.softShadow
                    }
                    Rectangle {
                        id: fill
                        anchors.fill: parent
                        radius: 18
                        color: Theme.card
                        FocusRing { visible: card.activeFocus && !cancelButton.activeFocus; radius: 18 }
                    }
                    RowLayout {
                        id: cardRow
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 12
                        spacing: 12
                        Rectangle {
                            Layout.preferredWidth: 46
                            Layout.preferredHeight: 46
                            radius: 14
                            color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.14)
                            Icon { anchors.centerIn: parent; name: card.modelData.icon; size: 24; color: card.tint }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                Layout.fillWidth: true
                                text: card.modelData.message
                                color: Theme.text
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                maximumLineCount: 2
                                font.pixelSize: 15
                                font.weight: Font.Bold
                            }
                            RowLayout {
                                spacing: 4
                                Icon { name: "schedule"; size: 13; color: Theme.slate; Layout.preferredWidth: 13; Layout.preferredHeight: 13 }
                                Label {
                                    Layout.fillWidth: true
                                    text: card.modelData.time + " \u00B7 " + card.modelData.toNumber
                                    color: Theme.slate
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                }
                            }
                        }
                        AbstractButton {
                            id: cancelButton
                            objectName: "cancelReminder"
                            visible: card.modelData.pending
                            implicitWidth: 40
                            implicitHeight: 40
                            padding: 0
                            focus: true
                            focusPolicy: Qt.StrongFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: "Cancel"
                            ToolTip.visible: hovered
                            ToolTip.text: "Cancel"
                            onClicked: screen.cancel(card.index)
                            background: Rectangle {
                                radius: width / 2
                                color: cancelButton.down || cancelButton.hovered ? Qt.rgba(0.957, 0.247, 0.369, 0.12) : "transparent"
                                FocusRing { visible: cancelButton.visualFocus; radius: width / 2; gap: 1 }
                            }
                            contentItem: Item {
                                Icon { anchors.centerIn: parent; name: "cancel"; size: 24; color: Theme.rose }
                            }
                        }
                        PillTag {
                            visible: !card.modelData.pending
                            label: card.modelData.status
                            color: Theme.slate
                        }
                    }
                }
            }
        }
    }
}
