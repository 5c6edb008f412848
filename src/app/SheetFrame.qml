import QtQuick
import QtQuick.Controls
import Orvinta

// Hosts one sheet's content, a SheetContent: a modal bottom sheet, a centred dialog or a view
// over the whole window. The content's done(result) closes it with that result; a tap outside
// or Escape closes it without one where the content allows. On closing, the focus goes back to
// the control that had it when the sheet opened.
Popup {
    id: frame
    property int sheetId: 0
    property url source
    property var props: ({})
    property int kind: Sheets.BottomSheet
    // What had the focus when the sheet opened.
    property Item opener: null
    readonly property bool bottom: kind === Sheets.BottomSheet
    readonly property bool fullWindow: kind === Sheets.FullWindow
    readonly property SheetContent content: loader.item instanceof SheetContent ? loader.item : null
    readonly property bool dismissible: !!content && content.dismissible
    // Whether a tap outside, or Escape, closes it.
    readonly property bool closesFromOutside: !!content && (fullWindow ? content.dismissible : content.closeOnPressOutside)
    // A full-window view that is not dismissible keeps the window open.
    readonly property bool holdsWindow: fullWindow && !!content && !content.dismissible
    property bool finishing: false

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    closePolicy: closesFromOutside && !fullWindow ? Popup.CloseOnPressOutside : Popup.NoAutoClose
    width: fullWindow ? (parent ? parent.width : 600)
                      : bottom ? Math.min(parent ? parent.width : 600, 720) : Math.min((parent ? parent.width : 600) - 48, dialogWidth)
    // The content's `dialogWidth` if it sets one (the window's width minus 48 caps it).
    property real dialogWidth: 480
    // The content's `maxHeightRatio` (share of the window) if it sets one; else 90 %, dialogs 85 %.
    // Taken once it has loaded: a binding through the loaded item would loop through its size.
    property real maxHeightRatio: bottom ? 0.9 : 0.85
    height: fullWindow ? (parent ? parent.height : 800)
                       : Math.min(loader.implicitHeight, (parent ? parent.height : 800) * maxHeightRatio)
    x: ((parent ? parent.width : width) - width) / 2
    y: bottom ? (parent ? parent.height : height) - height : ((parent ? parent.height : height) - height) / 2

    // The live call view darkens the window more than a sheet does.
    Overlay.modal: Scrim { color: frame.fullWindow ? Theme.scrimDeep : Theme.scrim }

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

    // A sheet being dragged down (its content's `dragOffset`) takes its panel along.
    readonly property real dragOffset: content ? content.dragOffset : 0

    background: Rectangle {
        transform: Translate { y: frame.dragOffset }
        color: frame.fullWindow || !frame.content ? "transparent" : frame.content.panelColor
        radius: frame.content && frame.content.cornerRadius > 0 ? frame.content.cornerRadius : frame.bottom ? 28 : 24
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
        // Found from inside the content: the frame that hosts it.
        readonly property Popup sheetFrame: frame
        Component.onCompleted: setSource(frame.source, frame.props)
        onLoaded: {
            if (!(item instanceof SheetContent)) {
                console.error(frame.source + ": a sheet's content must be a SheetContent")
                frame.finishWith(undefined)
            } else if (item.maxHeightRatio > 0) {
                frame.maxHeightRatio = item.maxHeightRatio
            }
            if (item instanceof SheetContent && item.dialogWidth > 0)
                frame.dialogWidth = item.dialogWidth
            // The frame is the dialog a screen reader meets: it takes the content's name.
            if (item instanceof SheetContent && item.Accessible.name !== "")
                Kit.setAccessibleDialogName(loader.parent, item.Accessible.name)
        }

        // Only the topmost modal sheet's shortcut is live, wherever the focus is; while that
        // one is on its way out, the key goes to the sheet that is then on top.
        // A closed frame waits for its deletion with its shortcut off: two live ones for the
        // same key are ambiguous, and Qt then fires neither.
        // A sheet on its way out takes no press: its buttons may already show enabled again.
        MouseArea {
            objectName: "sheetClosingShield"
            anchors.fill: parent
            z: 1
            enabled: frame.finishing || frame.closing
            acceptedButtons: Qt.AllButtons
        }

        Shortcut {
            sequences: ["Escape"]
            enabled: frame.visible
            onActivated: frame.finishing ? frame.escapeWhileClosing() : frame.dismissByKey()
        }
    }

    Connections {
        target: frame.content
        function onDone(result) { frame.finishWith(result) }
    }

    signal escapeWhileClosing()

    function dismissByKey() {
        if (closesFromOutside)
            finishWith(undefined)
    }

    function finishWith(result) {
        if (finishing)
            return
        finishing = true
        Sheets.finish(sheetId, result)
        close()
    }

    // However it closes (a tap outside included), from the start of its exit.
    property bool closing: false
    onAboutToHide: closing = true
    onClosed: {
        if (!finishing) {
            finishing = true
            Sheets.finish(sheetId, undefined)
        }
        restoreFocus()
        destroy()
    }

    // Gone without closing (the window went with it): whoever waits gets a dismissal.
    Component.onDestruction: {
        if (!finishing) {
            finishing = true
            Sheets.finish(sheetId, undefined)
        }
    }

    // The sheet that hosts `item`, if any.
    function hostOf(item) {
        let host = item
        while (host && host.sheetFrame === undefined)
            host = host.parent
        return host ? host.sheetFrame : null
    }

    // The opener, or, when it lies in a sheet that is closing too, that sheet's opener. The focus
    // stays where it is when it has gone into another sheet that is still open.
    function restoreFocus() {
        let target = opener
        for (let hops = 0; target && hops < 16; ++hops) {
            const host = hostOf(target)
            if (!host || !host.finishing)
                break
            target = host.opener
        }
        if (!target || !target.visible || !target.Window.window)
            return
        const focused = hostOf(target.Window.window.activeFocusItem)
        if (focused && focused !== frame && !focused.finishing && focused !== hostOf(target))
            return
        target.forceActiveFocus()
    }
}
