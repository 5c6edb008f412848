import QtQuick

// Wheel and touchpad scrolling for a list that leaves its drags to its sheet (SheetDrag turns the
// list's own dragging off, and with it the list's own wheel handling).
WheelHandler {
    id: wheel
    property Flickable scroller: null
    target: null
    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
    onWheel: (event) => {
        if (!scroller)
            return
        const dy = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 120 * 60
        const top = scroller.originY
        const bottom = scroller.originY + Math.max(0, scroller.contentHeight - scroller.height)
        scroller.contentY = Math.max(top, Math.min(bottom, scroller.contentY - dy))
    }
}
