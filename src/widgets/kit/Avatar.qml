import QtQuick
import Orvinta

// A round avatar: the picture at `url` (http or https only) or the initials of `name` on the
// logo gradient.
Item {
    id: root
    property string name
    property real size: 40
    property string url
    readonly property bool showsPicture: Kit.isImageAddress(url)

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    SoftShadow {
        anchors.fill: disc
        anchors.margins: -extent
        radius: root.size / 2
        blur: 12
        offsetY: 4
        color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.35)
    }
    GradientBox {
        id: disc
        anchors.fill: parent
        radius: root.size / 2
        colors: Theme.logoColors
        visible: !picture.ready
    }
    // A plain Text: the initials need none of a control's inheritance, which each control works
    // out by walking up its parents, and a long list shows many avatars.
    Text {
        anchors.centerIn: parent
        visible: !picture.ready
        text: Kit.initials(root.name)
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: Math.max(1, root.size * 0.4)
        font.weight: Font.ExtraBold
    }
    CircleImage {
        id: picture
        anchors.fill: parent
        source: root.showsPicture ? root.url : ""
    }
}
