import QtQuick

// A spinning progress ring of a given stroke.
Canvas {
    id: ring
    property color color: "white"
    property real stroke: 2.2
    property bool running: visible
    implicitWidth: 18
    implicitHeight: 18
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Loading"
    onColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.lineWidth = stroke
        ctx.lineCap = "round"
        ctx.strokeStyle = color
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, Math.min(width, height) / 2 - stroke, 0, Math.PI * 1.5)
        ctx.stroke()
    }
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: ring.running
    }
}
