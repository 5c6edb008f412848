import QtQuick

// `passed` turns true once the window's first frame with this item in it is out, or a moment
// later where no frame comes (a view loaded without a window). What a view leaves out of its
// first frame waits on it; setting `passed` builds it at once, when the user needs it sooner.
Item {
    id: watch
    property bool passed: false
    Connections {
        target: watch.passed ? null : watch.Window.window
        function onFrameSwapped() { watch.passed = true }
    }
    Timer { interval: 1000; running: !watch.passed; onTriggered: watch.passed = true }
}
