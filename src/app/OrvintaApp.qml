import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvinta

// The root view: a router-driven window in the light or dark theme.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    title: "Orvinta"
    color: Theme.pageBackground
    // A page resting alone (no transition under way) may leave its background to the window's
    // clear colour, the same: where the renderer redraws the whole window, a full-window
    // rectangle would shade every pixel once more on every frame. The software renderer draws
    // only what changed, so there the pages keep theirs.
    readonly property bool pageRests: stack.depth === 1 && !stack.busy
                                      && GraphicsInfo.api !== GraphicsInfo.Software

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.pageBackground
    Material.foreground: Theme.text
    font.family: Theme.fontFamily

    function show(change, page) {
        if (change === Nav.Pop) {
            stack.pop()
            return
        }
        // A page that replaces the stack takes the sheets of the page it replaces with it.
        if (change !== 1)
            Sheets.closeAll()
        const built = page.error === "" && ScreenRegistry.isBuilt(page.screen)
        const url = built ? ScreenRegistry.urlFor(page.screen) : ScreenRegistry.placeholderUrl()
        const props = built ? page.params : { screenName: page.screen, errorText: page.error }
        if (change === Nav.Push)
            stack.push(url, props)
        else if (stack.depth === 0)
            stack.push(url, props, StackView.Immediate)
        else
            stack.replace(null, url, props)
    }

    // The router (and with it the session and the redirect rule) is made only once the secure
    // store has been read; until then the window shows the start-up splash below.
    Connections {
        target: Startup.storeRead ? Nav : null
        function onPagesChanged(change, page) { window.show(change, page) }
    }
    Connections {
        target: Startup
        function onStoreReadChanged() { if (Startup.storeRead && stack.depth === 0) window.show(Nav.Replace, Nav.currentPage()) }
    }

    StackView {
        id: stack
        objectName: "routerStack"
        anchors.fill: parent
        Component.onCompleted: if (Startup.storeRead) window.show(Nav.Replace, Nav.currentPage())

        // The page fade: 350 ms forward, 300 ms back, ease-out cubic, sliding up 2.5 % of its height.
        pushEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 350; easing.type: Easing.OutCubic }
            NumberAnimation { property: "y"; from: stack.height * 0.025; to: 0; duration: 350; easing.type: Easing.OutCubic }
        }
        pushExit: Transition { PauseAnimation { duration: 350 } }
        replaceEnter: pushEnter
        replaceExit: pushExit
        popEnter: Transition { PauseAnimation { duration: 300 } }
        // A pop plays the same curve backwards (in-cubic from the end), not mirrored.
        popExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300; easing.type: Easing.InCubic }
            NumberAnimation { property: "y"; from: 0; to: stack.height * 0.025; duration: 300; easing.type: Easing.InCubic }
        }
    }

    // Start-up splash: the brand on the theme's background while the keychain is read (it may be
    // waiting for the user to unlock it).
    Item {
        objectName: "startupSplash"
        anchors.fill: parent
        visible: !Startup.storeRead
        // Built only while it shows: a view loaded after the read never draws it.
        Loader {
            objectName: "splashBrand"
            anchors.centerIn: parent
            active: parent.visible
            sourceComponent: BrandMark {}
        }
    }

    // Floating snack message: 4 seconds, rounded 14. It stands in the overlay above every drawer,
    // sheet and dialog and their dimming.
    Connections {
        target: Feedback
        function onSnackRequested(text) {
            snackLabel.text = text
            snack.opacity = 1
            snackTimer.restart()
            Kit.announce(snack)
        }
    }
    Rectangle {
        id: snack
        objectName: "snack"
        parent: Overlay.overlay
        z: 1000
        opacity: 0
        visible: opacity > 0
        radius: Theme.snackRadius
        color: Theme.snackFill
        width: Math.min(parent.width - 32, snackLabel.implicitWidth + 32)
        height: snackLabel.implicitHeight + 28
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        Behavior on opacity { NumberAnimation { duration: 150 } }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: snackLabel.text
        Label {
            id: snackLabel
            anchors.centerIn: parent
            width: Math.min(implicitWidth, window.width - 64)
            wrapMode: Text.Wrap
            color: Theme.snackText
            font.pixelSize: 14
        }
        Timer { id: snackTimer; interval: 4000; onTriggered: snack.opacity = 0 }
    }

    // Bottom sheets and dialogs opened through the Sheets service. A sheet asked for while
    // another is being built (its content starts work that opens the next one) is built on the
    // next turn, so no frame is ever made inside another's making; several closing in one turn
    // each close their own frame.
    property var openSheets: ({})
    property var pendingSheets: []
    // Read on the first sheet, not with the window.
    property Component sheetFrame: null
    // A view that holds the window (a live call) keeps it open until that view allows closing.
    onClosing: (close) => {
        for (const id in openSheets) {
            if (openSheets[id] && openSheets[id].holdsWindow) {
                close.accepted = false
                return
            }
        }
    }
    function buildPendingSheets() {
        if (!sheetFrame && pendingSheets.length > 0)
            sheetFrame = Qt.createComponent("SheetFrame.qml")
        while (pendingSheets.length > 0) {
            const s = pendingSheets.shift()
            const frame = sheetFrame.createObject(window.contentItem, {
                sheetId: s.id, source: s.url, props: s.props, kind: s.kind, opener: s.opener })
            if (!frame) {
                Sheets.finish(s.id, undefined)
                continue
            }
            openSheets[s.id] = frame
            const id = s.id
            frame.closed.connect(() => { if (window) delete window.openSheets[id] })
            frame.escapeWhileClosing.connect(window.escapeTopmostSheet)
            frame.open()
        }
    }
    // Escape for the newest sheet that is not already closing.
    function escapeTopmostSheet() {
        let top = null
        for (const id in openSheets) {
            const frame = openSheets[id]
            if (frame && !frame.finishing && (!top || frame.sheetId > top.sheetId))
                top = frame
        }
        if (top)
            top.dismissByKey()
    }
    Connections {
        target: Sheets
        function onShowRequested(id, sheet, url, props, kind) {
            window.pendingSheets.push({ id: id, url: url, props: props, kind: kind, opener: window.activeFocusItem })
            Qt.callLater(window.buildPendingSheets)
        }
        function onCloseRequested(id) {
            window.pendingSheets = window.pendingSheets.filter(s => s.id !== id)
            const frame = window.openSheets[id]
            if (frame && !frame.finishing) { frame.finishing = true; frame.close() }
        }
    }
}
