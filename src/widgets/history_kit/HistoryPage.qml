import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// A whole history screen: the frame with no destination, the header with the page's title and
// subtitle, and the list with its loading, failed and empty states. Pull the list down, press F5
// or Ctrl+R, or use the refresh button to fetch it again; a row opens its detail sheet.
//   HistoryPage { objectName: "smsHistoryScreen"; page: HistoryScreenState { screen: "SmsHistoryScreen" } }
Item {
    id: root
    // The page's state (a HistoryPageState).
    property QtObject page: null
    readonly property int phase: page ? page.phase : ListPhase.Loading
    implicitWidth: 1000
    implicitHeight: 760
    // The list takes the focus when the page is shown, so the arrow keys work at once.
    Component.onCompleted: list.forceActiveFocus()
    StackView.onActivated: list.forceActiveFocus()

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
        onActivated: if (root.page) root.page.refresh()
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            title: root.page ? root.page.title : ""
            subtitle: root.page ? root.page.subtitle : ""
            showUpgrade: false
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
                    onTap: if (root.page) root.page.refresh()
                }
            }

            RefreshList {
                id: list
                objectName: "historyList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumWidth: 880
                Layout.alignment: Qt.AlignHCenter
                leftMargin: 16
                rightMargin: 16
                refreshing: root.page ? root.page.refreshing : false
                onRefreshRequested: if (root.page) root.page.refresh()
                Accessible.name: root.page ? root.page.title : "History"
                model: root.phase === ListPhase.List ? root.page.rowModel : null
                // New rows play their entrance again.
                Connections {
                    target: root.page
                    function onRowsChanged() { list.modelShownAt = Date.now() }
                }

                header: ListState {
                    width: ListView.view ? ListView.view.width - 32 : 360
                    visible: root.phase !== ListPhase.List
                    height: visible ? implicitHeight : 0
                    loading: root.phase === ListPhase.Loading
                    viewHeight: ListView.view ? ListView.view.height - ListView.view.topMargin - ListView.view.bottomMargin : 0
                    icon: root.phase === ListPhase.Error ? "error_outline" : (root.page ? root.page.emptyIcon : "")
                    title: root.phase === ListPhase.Error ? "Couldn\u2019t load. Pull to retry." : (root.page ? root.page.emptyText : "")
                    topSpace: 100
                    iconOpacity: 0.4
                }

                delegate: HistoryRow {
                    id: row
                    required property var model
                    required property int index
                    width: ListView.view.width - 32
                    focus: ListView.isCurrentItem
                    glyph: model.icon
                    tint: Theme.tone(model.tone)
                    title: model.title
                    subtitle: model.subtitle
                    status: model.status
                    onTap: {
                        list.currentIndex = index
                        root.page.openDetail(index)
                    }

                    // Entrance: fade in while sliding up, index × 35 ms after the list arrived.
                    transform: Translate { id: lift; y: 0 }
                    Component.onCompleted: {
                        const delay = list.entranceDelay(index, 35)
                        if (delay < 0)
                            return
                        row.opacity = 0
                        lift.y = 14
                        entrance.delay = delay
                        entrance.start()
                    }
                    SequentialAnimation {
                        id: entrance
                        property int delay: 0
                        PauseAnimation { duration: entrance.delay }
                        ParallelAnimation {
                            NumberAnimation { target: row; property: "opacity"; to: 1; duration: 300; easing.type: Easing.OutCubic }
                            NumberAnimation { target: lift; property: "y"; to: 0; duration: 300; easing.type: Easing.OutCubic }
                        }
                    }
                }
            }
        }
    }
}
