import QtQuick

// `ready` turns true a second after the window's first frame with this item in it, where the
// renderer redraws the whole window on every frame. From then on a part that seldom changes may
// draw from a picture of its own (`layer.enabled: picture.ready`): a frame of a loop elsewhere
// copies it instead of drawing it again. The first frames are left alone, as a picture would
// only slow them; the software renderer draws only what changed anyway.
Item {
    id: picture
    readonly property bool ready: waited && GraphicsInfo.api !== GraphicsInfo.Software
    property bool waited: false
    // The watch's `passed`, for a view that also builds parts after that frame.
    property alias firstFramePassed: firstFrame.passed
    FirstFrameWatch { id: firstFrame }
    Timer { interval: 1000; running: firstFrame.passed && !picture.waited; onTriggered: picture.waited = true }
}
