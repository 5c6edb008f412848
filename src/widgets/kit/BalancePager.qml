import QtQuick
import QtQuick.Controls
import Orvinta

// The paging of a balance carousel: one full-width page per entry, swiped or auto-advanced
// every 5 seconds (450 ms, ease-out cubic, wrapping round), with a row of dots below. The
// caller gives the page `delegate` (with `required property var modelData` and `index`).
// Left and Right move between pages when it has keyboard focus. Only the controls of the page
// at `focusPage` take the focus (`focusPolicy: index === root.focusPage ? Qt.StrongFocus : Qt.NoFocus`).
FocusScope {
    id: root
    property var items: []
    property real pageHeight: 196
    property alias delegate: pages.delegate
    readonly property alias carousel: paging
    // Follows the page in view, once a focus inside the pages has moved on to it: a control is
    // never taken out of the Tab chain while it holds the focus.
    property int focusPage: 0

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
        slide.running = false
        slide.toPage = page
        slide.from = pages.contentX
        slide.to = pages.originX + page * pages.width
        slide.restart()
    }

    // Keeps the shown page in place when the width or the entries change.
    function snapToPage() {
        if (!slide.running && !pages.moving)
            pages.positionViewAtIndex(paging.page, ListView.Beginning)
    }
    onItemsChanged: Qt.callLater(snapToPage)

    Keys.onLeftPressed: if (paging.page > 0) animateTo(paging.page - 1)
    Keys.onRightPressed: if (paging.page < root.items.length - 1) animateTo(paging.page + 1)

    // The slide (450 ms, ease-out cubic) in steps paced at 30 a second, on whole pixels: with a
    // software renderer each step redraws the whole window, and the display's rate would double
    // them without a smoother look.
    LoopClock {
        id: slide
        objectName: "pagerSlide"
        property int toPage: 0
        property real from: 0
        property real to: 0
        repeat: false
        duration: 450
        rate: 30
        onPositionChanged: if (running)
            pages.contentX = position >= 1 ? to : Math.round(from + (to - from) * (1 - Math.pow(1 - position, 3)))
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
        onMovementStarted: slide.running = false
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
                // 1 for the current page's dot, 0 for the others; the dots of the page left and
                // the page reached change over 250 ms.
                readonly property real lit: index === paging.page ? dotChange.at
                                          : index === dotChange.fromPage ? 1 - dotChange.at : 0
                height: 8
                width: Math.round(8 + 14 * lit)
                radius: 4
                color: Qt.rgba(0.388, 0.4, 0.945, 0.25 + 0.75 * lit)
            }
        }
    }
    // Paced like the slide, at a rate for a change of a few pixels; at rest (and before the
    // first change) at its end.
    LoopClock {
        id: dotChange
        property int fromPage: -1
        property int shown: 0
        readonly property real at: running ? position : 1
        repeat: false
        duration: 250
        rate: 20
    }
    function isWithin(item, ancestor) {
        for (let p = item; p; p = p.parent)
            if (p === ancestor)
                return true
        return false
    }
    function namedWithin(item, name) {
        if (!item || name === "")
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = namedWithin(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    // The control inside the pages that last had the focus: the scope gives it the focus again
    // when Tab comes back into the carousel.
    property Item lastInside: null
    Connections {
        target: root.Window
        function onActiveFocusItemChanged() {
            const f = root.Window.activeFocusItem
            if (f && root.isWithin(f, pages))
                root.lastInside = f
        }
    }
    // The focus on a page that moved out goes to the same control on the page now in view; one
    // that had left the carousel is forgotten, so Tab back in stops on the carousel itself.
    function followFocus() {
        const now = paging.page
        const focused = root.Window.activeFocusItem
        if (lastInside && now !== focusPage && (!focused || !isWithin(focused, pages))) {
            lastInside.focus = false
            lastInside = null
        }
        if (focused && now !== focusPage && isWithin(focused, pages)) {
            const same = namedWithin(pages.itemAtIndex(now), focused.objectName)
            const reason = focused.focusReason !== undefined ? focused.focusReason : Qt.OtherFocusReason
            if (same) {
                same.forceActiveFocus(reason)
            } else {
                focused.focus = false
                root.forceActiveFocus(reason)
            }
        }
        focusPage = now
    }

    Connections {
        target: paging
        function onPageChanged() {
            root.followFocus()
            dotChange.fromPage = dotChange.shown
            dotChange.shown = paging.page
            dotChange.restart()
        }
    }

    FocusRing { visible: root.activeFocus && !pages.activeFocus; radius: 26 }
}
