import QtQuick
import QtQuick.Controls
import Orvinta

// Hosts one sheet's content: a modal bottom sheet or a centred dialog. The content's root may
// declare `signal done(var result)`; emitting it closes the sheet with that result, and
// `property bool closeOnPressOutside: false` to keep a tap outside from closing it.
Popup {
    id: frame
    property int sheetId: 0
    property url source
    property var props: ({})
    property int kind: 0 // Sheets.BottomSheet
    readonly property bool bottom: kind === 0
    readonly property bool fullWindow: kind === 2 // Sheets.FullWindow
    // A full-window view whose content says `dismissible: false` keeps the window open.
    readonly property bool holdsWindow: fullWindow && !!loader.item && loader.item.dismissible === false
    property bool finishing: false

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    closePolicy: fullWindow ? Popup.NoAutoClose
                            : loader.item && loader.item.closeOnPressOutside === false
                              ? Popup.CloseOnEscape : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: fullWindow ? (parent ? parent.width : 600)
                      : bottom ? Math.min(parent ? parent.width : 600, 720) : Math.min((parent ? parent.width : 600) - 48, dialogWidth)
    // A dialog may declare its own `dialogWidth` (at most; the window's width minus 48 caps it).
    property real dialogWidth: 480
    // A sheet may declare its own `maxHeightRatio` (share of the window); else 90 %, dialogs 85 %.
    // Taken once it has loaded: a binding through the loaded item would loop through its size.
    property real maxHeightRatio: bottom ? 0.9 : 0.85
    height: fullWindow ? (parent ? parent.height : 800)
                       : Math.min(loader.implicitHeight, (parent ? parent.height : 800) * maxHeightRatio)
    x: ((parent ? parent.width : width) - width) / 2
    y: bottom ? (parent ? parent.height : height) - height : ((parent ? parent.height : height) - height) / 2

    // The live call view darkens the window more than a sheet does.
    Overlay.modal: Scrim { color: frame.fullWindow ? "#99000000" : "#73000000" }

    enter: frame.fullWindow ? fadeScaleIn : slideOrFadeIn
    readonly property Transition slideOrFadeIn: Transition {
        NumberAnimation { property: frame.bottom ? "y" : "opacity"; from: frame.bottom ? (frame.parent ? frame.parent.height : 800) : 0
                          to: frame.bottom ? (frame.parent ? frame.parent.height : 800) - frame.height : 1
                          duration: 250; easing.type: Easing.OutCubic }
    }
    // Full-window views fade in while growing from 96 %.
    readonly property Transition fadeScaleIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    // A sheet being dragged down (its `dragOffset`) takes its card along.
    property real dragOffset: 0

    background: Rectangle {
        transform: Translate { y: frame.dragOffset }
        color: frame.fullWindow ? "transparent" : Theme.card
        radius: frame.bottom ? 28 : 24
        // Square off the bottom corners of a bottom sheet.
        Rectangle {
            visible: frame.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Loader {
        id: loader
        focus: true
        transform: Translate { y: frame.dragOffset }
        Component.onCompleted: setSource(frame.source, frame.props)
        onLoaded: {
            if (item.maxHeightRatio !== undefined)
                frame.maxHeightRatio = item.maxHeightRatio
            if (item.dialogWidth !== undefined)
                frame.dialogWidth = item.dialogWidth
            if (item.dragOffset !== undefined)
                frame.dragOffset = Qt.binding(() => loader.item ? loader.item.dragOffset : 0)
        }
    }

    Connections {
        target: loader.item
        ignoreUnknownSignals: true
        function onDone(result) { frame.finishWith(result) }
    }

    function finishWith(result) {
        if (finishing)
            return
        finishing = true
        Sheets.finish(sheetId, result)
        close()
    }

    onClosed: {
        if (!finishing) {
            finishing = true
            Sheets.finish(sheetId, undefined)
        }
        destroy()
    }
}
