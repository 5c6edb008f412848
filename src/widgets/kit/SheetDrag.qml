import QtQuick

// One vertical drag for a resizable bottom sheet: the sheet's share of the window (`fraction`)
// follows the pointer between `minimum` and `maximum`, and its list (`scroller`, optional) scrolls
// with the same drag: dragging up grows the sheet first and then scrolls, dragging down scrolls
// back to the top first and then shrinks. Let go more than `closeSlack` of the window below the
// minimum, the sheet asks to close. Put it on the sheet's root; taps still reach the rows.
DragHandler {
    id: drag
    property real fraction: 0.6
    property real minimum: 0.5
    property real maximum: 0.92
    property real closeSlack: 0.08
    property Flickable scroller: null
    readonly property real windowHeight: parent && parent.Window.height > 0 ? parent.Window.height : 800
    readonly property bool closing: pull > closeSlack * windowHeight
    signal closeRequested()

    // Distance pulled below the minimum, in pixels.
    property real pull: 0
    property real lastY: 0

    target: null
    xAxis.enabled: false
    // The sheet's own list would otherwise take the drag for itself.
    Component.onCompleted: if (scroller) scroller.interactive = false

    // Scene positions: the sheet itself moves under the pointer while it resizes.
    onActiveChanged: {
        if (active) {
            lastY = centroid.scenePosition.y
            pull = 0
        } else {
            if (closing)
                closeRequested()
            pull = 0
        }
    }
    onCentroidChanged: {
        if (!active)
            return
        const y = centroid.scenePosition.y
        move(y - lastY)
        lastY = y
    }

    // dy > 0: the pointer went down.
    function move(dy) {
        let rest = dy
        if (rest < 0) {
            // Up: take back what was pulled, grow, then scroll.
            const back = Math.min(-rest, pull)
            pull -= back
            rest += back
            const grow = Math.min(-rest, (maximum - fraction) * windowHeight)
            fraction += grow / windowHeight
            rest += grow
            if (rest < 0 && scroller) {
                const room = Math.max(0, scroller.contentHeight - scroller.height + scroller.originY - scroller.contentY)
                scroller.contentY += Math.min(-rest, room)
            }
        } else if (rest > 0) {
            // Down: scroll back to the top, shrink, then pull towards closing.
            if (scroller) {
                const up = Math.min(rest, Math.max(0, scroller.contentY - scroller.originY))
                scroller.contentY -= up
                rest -= up
            }
            const shrink = Math.min(rest, (fraction - minimum) * windowHeight)
            fraction -= shrink / windowHeight
            rest -= shrink
            pull += rest
        }
    }
}
