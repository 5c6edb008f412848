import QtQuick
import Orvinta

// The logo tile: the logo gradient, a gloss over its top and a white equaliser glyph, with an
// indigo and an orange shadow. `shimmer` (0..1, below 0 none) sweeps a white band across it.
Item {
    id: root
    property real size: 46
    property real radius: size * 0.3
    property real glossHeight: size * 0.46
    property real glossOpacity: 0.34
    property real glyphSize: size * 0.56
    property real orangeShadow: 0.24
    property real shimmer: -1

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    SoftShadow {
        anchors.fill: tile
        anchors.margins: -extent
        radius: root.radius
        blur: root.size * 0.4
        offsetY: root.size * 0.16
        color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.40)
    }
    SoftShadow {
        anchors.fill: tile
        anchors.margins: -extent
        radius: root.radius
        blur: root.size * 0.5
        offsetY: root.size * 0.2
        color: Qt.rgba(Theme.orange.r, Theme.orange.g, Theme.orange.b, root.orangeShadow)
    }
    GradientBox {
        id: tile
        anchors.fill: parent
        radius: root.radius
        colors: Theme.logoColors
        shimmer: root.shimmer
        shimmerColor: Qt.rgba(1, 1, 1, 0.38)
    }
    GradientBox {
        width: parent.width
        height: root.glossHeight
        radius: root.radius
        squareBottom: true
        direction: GradientBox.Vertical
        colors: [Qt.rgba(1, 1, 1, root.glossOpacity), Qt.rgba(1, 1, 1, 0)]
    }
    Icon {
        anchors.centerIn: parent
        name: "equalizer"
        size: root.glyphSize
        color: "white"
    }
}
