import QtQuick
import Orvinta

// The animated logo of the sign-in screens: a breathing, shimmering tile and the wordmark.
Item {
    id: root
    property real size: 46
    // Position in the 2.6 s cycle, played forwards then backwards.
    readonly property real cycle: loop.position

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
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

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12
        opacity: 0
        scale: 0.96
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
        ParallelAnimation {
            running: true
            NumberAnimation { target: row; property: "opacity"; from: 0; to: 1; duration: 500; easing.type: Easing.OutCubic }
            NumberAnimation { target: row; property: "scale"; from: 0.96; to: 1; duration: 500; easing.type: Easing.OutBack }
        }
    }
}
