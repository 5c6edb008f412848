import QtQuick
import Orvinta

// The soft shadow of a bar at the window's edge (a header at the top, a bottom bar at the
// bottom), drawn only where it shows: beyond the bar's inner `edge` (Qt.BottomEdge below a header,
// Qt.TopEdge above a bottom bar) and beside its ends. The bar's opaque surface covers the rest,
// the window's edge cuts the far side, and a software renderer shades the whole of a shadow on
// every frame, hidden or not. `box` is the bar's surface, a sibling of this item.
Item {
    id: root
    property Item box
    property int edge: Qt.BottomEdge
    property real blur: 20
    property real offsetY: 0
    property color color: Theme.softShadow
    readonly property real extent: probe.extent
    readonly property real boxWidth: box ? box.width : 0
    readonly property real boxHeight: box ? box.height : 0

    x: box ? box.x - extent : 0
    y: box ? box.y - extent : 0
    width: boxWidth + 2 * extent
    height: boxHeight + 2 * extent

    // One of the shown parts: the whole shadow seen through a clip. Equal shadows share one picture.
    component Part: Item {
        clip: true
        SoftShadow {
            x: -parent.x
            y: -parent.y
            width: root.width
            height: root.height
            blur: root.blur
            offsetY: root.offsetY
            color: root.color
        }
    }
    SoftShadow { id: probe; visible: false; blur: root.blur; offsetY: root.offsetY }

    Part { x: 0; y: root.edge === Qt.TopEdge ? 0 : root.extent + root.boxHeight; width: root.width; height: root.extent }
    Part { x: 0; y: root.extent; width: root.extent; height: root.boxHeight }
    Part { x: root.extent + root.boxWidth; y: root.extent; width: root.extent; height: root.boxHeight }
}
