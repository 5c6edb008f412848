import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/recordings": the recorded calls with the state of their transcription. Pull the list down,
// press F5 or Ctrl+R, or use the refresh button to fetch it again; a card opens its detail.
Item {
    id: root
    objectName: "recordingsScreen"
    implicitWidth: 1000
    implicitHeight: 760
    Component.onCompleted: list.forceActiveFocus()
    StackView.onActivated: list.forceActiveFocus()

    RecordingsScreenState { id: screen }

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
            title: "Recordings"
            showUpgrade: true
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
                objectName: "recordingsList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumWidth: 880
                Layout.alignment: Qt.AlignHCenter
                leftMargin: 16
                rightMargin: 16
                spacing: 12
                refreshing: screen.refreshing
                onRefreshRequested: screen.refresh()
                Accessible.name: "Recordings"
                model: screen.phase === ListPhase.List ? screen.cards : []

                header: ListState {
                    width: ListView.view ? ListView.view.width - 32 : 360
                    visible: screen.phase !== ListPhase.List
                    height: visible ? implicitHeight : 0
                    loading: screen.phase === ListPhase.Loading
                    viewHeight: ListView.view ? ListView.view.height - ListView.view.topMargin - ListView.view.bottomMargin : 0
                    icon: screen.phase === ListPhase.Error ? "error_outline" : "mic_off"
                    title: screen.phase === ListPhase.Error ? "Could not load recordings." : "No recordings yet"
                    subtitle: screen.phase === ListPhase.Empty ? "Recorded calls appear here with transcripts." : ""
                    topSpace: 120
                    iconOpacity: 0.5
                    titleWeight: Font.Bold
                }

                delegate: AbstractButton {
                    id: card
                    required property var modelData
                    required property int index
                    readonly property color pillTint: Theme.tone(modelData.pillTone)
                    width: ListView.view.width - 32
                    implicitHeight: 76
                    padding: 0
                    focus: ListView.isCurrentItem
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title + ", " + modelData.duration
                                     + (modelData.date !== "" ? ", " + modelData.date : "") + ", " + modelData.pill
                    onClicked: {
                        list.currentIndex = index
                        screen.openDetail(index)
                    }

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

                    background: Item {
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
                            color: card.down ? Qt.darker(Theme.card, Theme.dark ? 0.9 : 1.03) : Theme.card
                        }
                        FocusRing { visible: card.visualFocus; radius: 18 }
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        GradientBox {
                            Layout.leftMargin: 14
                            Layout.preferredWidth: 46
                            Layout.preferredHeight: 46
                            radius: 14
                            colors: Theme.brandColors
                            Icon { anchors.centerIn: parent; name: "graphic_eq"; size: 24; color: "white" }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                Layout.fillWidth: true
                                text: card.modelData.title
                                color: Theme.text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 15
                                font.weight: Font.Bold
                            }
                            RowLayout {
                                spacing: 4
                                Icon { name: "schedule"; size: 13; color: Theme.slate; Layout.preferredWidth: 13; Layout.preferredHeight: 13 }
                                Label {
                                    text: card.modelData.duration + (card.modelData.date !== "" ? "  \u00B7  " + card.modelData.date : "")
                                    color: Theme.slate
                                    font.pixelSize: 13
                                }
                            }
                        }
                        Rectangle {
                            Layout.rightMargin: 14
                            implicitWidth: pillText.implicitWidth + 20
                            implicitHeight: pillText.implicitHeight + 10
                            radius: height / 2
                            color: Qt.rgba(card.pillTint.r, card.pillTint.g, card.pillTint.b, 0.14)
                            Label {
                                id: pillText
                                anchors.centerIn: parent
                                text: card.modelData.pill
                                color: card.pillTint
                                font.pixelSize: 12
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }
}
