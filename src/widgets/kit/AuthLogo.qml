import QtQuick
import Orvinta

// The animated logo of the sign-in screens: a breathing, shimmering tile and the wordmark.
Item {
    id: root
    property real size: 46
    // Position in the 2.6 s cycle, played forwards then backwards.
    readonly property real cycle: loop.position

    // The row enters fully transparent, so the first frame shows nothing of it: it is built once
    // that frame is out. Its entrance runs here from the start, so it ends when it always did.
    // The wordmark (26 px) is lower than the tile at every size the screens use, so the logo is
    // as tall as its tile before the row exists too.
    implicitWidth: row.implicitWidth
    implicitHeight: row.item ? row.implicitHeight : size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Orvinta"

    function easeInOut(t) { return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2 }
    readonly property real ms: cycle * 2600
    readonly property real grow: easeInOut(Math.min(1, ms / 1700))
    readonly property real sweep: ms < 700 ? -1 : (ms - 700) / 1900

    LoopClock {
        id: loop
        duration: 2600
        running: root.visible
    }

    property real rowOpacity: 0
    property real rowScale: 0.96
    ParallelAnimation {
        running: true
        NumberAnimation { target: root; property: "rowOpacity"; from: 0; to: 1; duration: 500; easing.type: Easing.OutCubic }
        NumberAnimation { target: root; property: "rowScale"; from: 0.96; to: 1; duration: 500; easing.type: Easing.OutBack }
    }

    FirstFrameWatch { id: firstFrame }
    Loader {
        id: row
        objectName: "authLogoRow"
        anchors.centerIn: parent
        active: firstFrame.passed
        sourceComponent: Row {
            spacing: 12
            opacity: root.rowOpacity
            scale: root.rowScale
            LogoTile {
                anchors.verticalCenter: parent.verticalCenter
                size: root.size
                // In quarter-pixel steps of the edge: between two steps the window draws nothing new.
                scale: 1 + Math.round(0.04 * root.grow * root.size * 4) / (root.size * 4)
                shimmer: root.sweep
            }
            Wordmark {
                anchors.verticalCenter: parent.verticalCenter
                pixelSize: 26
                letterSpacing: -0.5
            }
        }
    }
}
