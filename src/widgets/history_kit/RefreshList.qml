import QtQuick
import QtQuick.Controls
import Orvinta

// A server list that can be pulled down to refresh: a drag past `pullThreshold` emits
// `refreshRequested`; the indicator shows while pulling and while `refreshing`. Arrow keys move
// between rows; rows are focusable delegates (give them `focus: ListView.isCurrentItem`).
// Rows appearing within `entranceWindowMs` of a new model play their staggered entrance; rows
// built later (scrolled into view) appear at once.
ListView {
    id: list
    signal refreshRequested()
    property bool refreshing: false
    property real pullThreshold: 72
    property int entranceWindowMs: 700
    property double modelShownAt: Date.now()
    function entranceDelay(index, stepMs) {
        if (Date.now() - modelShownAt > entranceWindowMs)
            return -1
        return HistoryKit.staggerDelay(index, stepMs)
    }

    clip: true
    spacing: 10
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragOverBounds
    keyNavigationEnabled: true
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    topMargin: 4
    bottomMargin: 24
    onModelChanged: modelShownAt = Date.now()
    onDragEnded: if (verticalOvershoot < -pullThreshold) refreshRequested()
    ScrollBar.vertical: ScrollBar {}

    BusyIndicator {
        objectName: "refreshIndicator"
        parent: list
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        z: 3
        width: 36; height: 36
        visible: list.refreshing || list.verticalOvershoot < -16
        running: visible
        opacity: list.refreshing ? 1 : Math.min(1, -list.verticalOvershoot / list.pullThreshold)
        Accessible.name: "Refreshing"
    }
}
