import QtQuick
import QtQuick.Controls
import Orvinta

// The paging of a balance carousel: one full-width page per entry, swiped or auto-advanced
// every 5 seconds (450 ms, ease-out cubic, wrapping round), with a row of dots below. The
// caller gives the page `delegate` (with `required property var modelData` and `index`).
// Left and Right move between pages when it has keyboard focus.
FocusScope {
    id: root
    property var items: []
    property real pageHeight: 196
    property alias delegate: pages.delegate
    readonly property alias carousel: paging

    implicitWidth: 360
    implicitHeight: pages.height + 12 + dots.height
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Balances"

    BalanceCarousel {
        id: paging
        count: Math.max(1, root.items.length)
        attached: pages.width > 0 && root.items.length > 0 && root.visible
        onAdvanceRequested: (page) => root.animateTo(page)
    }

    function animateTo(page) {
        slide.stop()
        slide.toPage = page
        slide.from = pages.contentX
        slide.to = pages.originX + page * pages.width
        slide.start()
    }

    // Keeps the shown page in place when the width or the entries change.
    function snapToPage() {
        if (!slide.running && !pages.moving)
            pages.positionViewAtIndex(paging.page, ListView.Beginning)
    }
    onItemsChanged: Qt.callLater(snapToPage)

    Keys.onLeftPressed: if (paging.page > 0) animateTo(paging.page - 1)
    Keys.onRightPressed: if (paging.page < root.items.length - 1) animateTo(paging.page + 1)

    NumberAnimation {
        id: slide
        property int toPage: 0
        target: pages
        property: "contentX"
        duration: 450
        easing.type: Easing.OutCubic
        onFinished: paging.settle(slide.toPage)
    }

    ListView {
        id: pages
        objectName: "balancePages"
        width: parent.width
        height: root.pageHeight
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: root.items
        interactive: root.items.length > 1
        // Every page stays built, so a swipe never waits for one.
        cacheBuffer: Math.max(0, width * root.items.length)
        onMovementStarted: slide.stop()
        onMovementEnded: paging.settle(Math.round((contentX - originX) / Math.max(1, width)))
        onWidthChanged: root.snapToPage()
    }

    Row {
        id: dots
        anchors.top: pages.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        Repeater {
            model: root.items.length
            Rectangle {
                required property int index
                readonly property bool current: index === paging.page
                height: 8
                width: current ? 22 : 8
                radius: 4
                color: current ? "#6366F1" : Qt.rgba(0.388, 0.4, 0.945, 0.25)
                Behavior on width { NumberAnimation { duration: 250 } }
                Behavior on color { ColorAnimation { duration: 250 } }
            }
        }
    }

    FocusRing { visible: root.activeFocus && !pages.activeFocus; radius: 26 }
}
