import QtQuick
import Orvinta

// A card of the theme's card colour with the soft shadow. Children sit inside the insets; give
// them `width: parent.width` to span the card.
Item {
    id: root
    property real padding: 18
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    default property alias content: body.data

    implicitWidth: body.childrenRect.width + leftPadding + rightPadding
    implicitHeight: body.childrenRect.height + topPadding + bottomPadding

    SoftShadow {
        anchors.fill: card
        anchors.margins: -extent
        radius: Theme.cardRadius
        blur: 30
        offsetY: 12
        color: Theme.softShadow
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.card
    }
    Item {
        id: body
        x: root.leftPadding
        y: root.topPadding
        width: Math.max(0, root.width - root.leftPadding - root.rightPadding)
        height: Math.max(0, root.height - root.topPadding - root.bottomPadding)
    }
}
