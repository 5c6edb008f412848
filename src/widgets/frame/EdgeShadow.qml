import QtQuick
import Orvinta

// The soft shadow of a full-width bar, drawn only where it shows: beyond the bar's `edge`
// (Qt.TopEdge above a bottom bar, Qt.BottomEdge below a header). The bar's opaque surface covers
// the rest, and a software renderer shades the whole of a shadow on every frame, hidden or not.
// `box` is the bar's surface, a sibling of this item.
Item {
    id: root
    property Item box
    property int edge: Qt.BottomEdge
    property alias blur: shadow.blur
    property alias offsetY: shadow.offsetY
    property alias color: shadow.color
    readonly property real boxHeight: box ? box.height : 0

    x: box ? box.x - shadow.extent : 0
    y: !box ? 0 : edge === Qt.TopEdge ? box.y - shadow.extent : box.y + box.height
    width: box ? box.width + 2 * shadow.extent : 0
    height: shadow.extent
    clip: true

    SoftShadow {
        id: shadow
        y: root.edge === Qt.TopEdge ? 0 : -root.boxHeight - extent
        width: root.width
        height: root.boxHeight + 2 * extent
    }
}
