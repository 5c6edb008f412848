import QtQuick

// A staggered entrance for list rows: after `delay` ms the target fades in over `duration` while
// sliding in by `distance` (negative: from the left). Call `play()` to run it again, `settle()` to
// show the target at rest without it.
SequentialAnimation {
    id: anim
    property Item target
    property Translate shift
    property int delay: 0
    property int duration: 300
    property real distance: 0
    function play() { anim.restart() }
    function settle() {
        anim.stop()
        if (anim.target) anim.target.opacity = 1
        if (anim.shift) anim.shift.x = 0
    }
    ScriptAction { script: { if (anim.target) anim.target.opacity = 0; if (anim.shift) anim.shift.x = anim.distance } }
    PauseAnimation { duration: anim.delay }
    ParallelAnimation {
        NumberAnimation { target: anim.target; property: "opacity"; to: 1; duration: anim.duration; easing.type: Easing.OutCubic }
        NumberAnimation { target: anim.shift; property: "x"; to: 0; duration: anim.duration; easing.type: Easing.OutCubic }
    }
}
