import QtQuick
import Orvinta

// An icon on a rounded square: the brand gradient with a white icon (soft: false; `color` tints
// only the shadow) or a 14 % tint of `color` with the icon in `color` (soft: true).
Item {
    id: root
    property string icon: "auto_awesome"
    property color color: Theme.indigo
    property bool soft: false
    property real size: 44
    property real radius: 14
    property real iconSize: 22

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    SoftShadow {
        visible: !root.soft
        anchors.fill: fill
        anchors.margins: -extent
        radius: root.radius
        blur: 14
        offsetY: 6
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.35)
    }
    GradientBox {
        id: fill
        anchors.fill: parent
        visible: !root.soft
        radius: root.radius
        colors: Theme.brandColors
    }
    Rectangle {
        anchors.fill: parent
        visible: root.soft
        radius: root.radius
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.14)
    }
    Icon {
        anchors.centerIn: parent
        name: root.icon
        size: root.iconSize
        color: root.soft ? root.color : "white"
    }
}
