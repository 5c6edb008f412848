import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The page frame of every main screen.
//
//   AppShell {
//       selected: 1                 // 0 Home, 1 Wallet, 2 Plans, 3 Contacts, -1 none (default)
//       title: "Wallet"             // shown by the default header only
//       header: StickyHeader { ... } // optional; replaces the default header, sits above the content
//       ColumnLayout { ... }         // children are the page content, filling the space below the header
//   }
//
// Wide windows (>= 900 px) get the side rail, narrower ones the bottom bar. The profile drawer is
// always there; the menu drawer opens from the bar's "Menu" tab, or the rail's. A header that
// declares `property var shell` is handed this frame, so it can call `shell.openProfileDrawer()`.
// Functions: openProfileDrawer(), openMenuDrawer(), showQuickActions(), goBack(). `wide` tells the
// layout; `canGoBack` that this page was pushed over another and is the one on top.
Item {
    id: shell
    property int selected: -1
    property string title
    property Item header: null
    default property alias content: body.data
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property bool wide: Kit.isWide(windowWidth)

    implicitWidth: 1280
    implicitHeight: 800

    // A page pushed over another (the branding editor over the e-mail composer) goes back to it,
    // as it was left, by the header's back control, Escape while nothing is open over the page,
    // Alt+Left and the mouse's Back button. The page is built while the router already holds it.
    property int builtAtDepth: 0
    readonly property bool canGoBack: builtAtDepth > 1 && Nav.depth === builtAtDepth
    readonly property bool drawerOpen: (profileLoader.item !== null && profileLoader.item.visible)
                                       || (menuLoader.item !== null && menuLoader.item.visible)
    function goBack() {
        if (canGoBack)
            Nav.pop()
    }
    Shortcut {
        enabled: shell.canGoBack && !shell.drawerOpen
        // One entry a key: a key named twice is ambiguous and fires neither.
        sequences: ["Alt+Left", "Back"]
        onActivated: shell.goBack()
    }
    // A sheet's own Escape closes the sheet: two live ones would cancel each other out.
    Shortcut {
        enabled: shell.canGoBack && !shell.drawerOpen && Sheets.openCount === 0
        sequences: ["Escape"]
        onActivated: shell.goBack()
    }
    TapHandler {
        enabled: shell.canGoBack && !shell.drawerOpen
        acceptedButtons: Qt.BackButton
        onTapped: shell.goBack()
    }

    function openProfileDrawer() {
        // An open before the background load has finished completes it at once; one while its
        // file is still being read opens it as it arrives.
        profileLoader.asynchronous = false
        firstFrame.passed = true
        if (profileLoader.item)
            profileLoader.item.open()
        else
            profileLoader.openOnLoad = true
    }
    function openMenuDrawer() {
        firstFrame.passed = true
        if (menuLoader.item)
            menuLoader.item.open()
    }
    function showQuickActions() { ctl.openQuickActions() }

    ShellController { id: ctl }

    onHeaderChanged: adoptHeader()
    Component.onCompleted: {
        builtAtDepth = Nav.depth
        adoptHeader()
    }
    function adoptHeader() {
        if (!header)
            return
        header.parent = headerSlot
        header.width = Qt.binding(() => headerSlot.width)
        if (header.hasOwnProperty("shell"))
            header.shell = shell
    }

    PageBackground {
        anchors.fill: parent
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SideRail {
            id: rail
            objectName: "sideRail"
            visible: shell.wide
            Layout.preferredWidth: 240
            Layout.fillHeight: true
            selected: shell.selected
            onNewRequested: shell.showQuickActions()
            onMenuRequested: shell.openMenuDrawer()
        }
        Rectangle {
            visible: shell.wide
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Theme.line
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: headerSlot
                objectName: "headerSlot"
                Layout.fillWidth: true
                z: 2
                implicitHeight: shell.header ? shell.header.implicitHeight : 68

                // A plain bar for screens that bring no header of their own, built only for them.
                Loader {
                    objectName: "defaultHeader"
                    width: parent.width
                    height: 68
                    active: !shell.header
                    sourceComponent: Item {
                        EdgeShadow {
                            box: headerFill
                            edge: Qt.BottomEdge
                            blur: 18
                            offsetY: 4
                            color: Theme.softShadow
                        }
                        Rectangle { id: headerFill; anchors.fill: parent; color: Theme.surface }
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 20
                            anchors.rightMargin: 20
                            spacing: 14
                            HeaderIconButton {
                                objectName: "headerBack"
                                visible: shell.canGoBack
                                icon.name: "arrow_back"
                                icon.color: Theme.text
                                accessibleName: "Back"
                                onTap: shell.goBack()
                            }
                            AbstractButton {
                                id: avatarButton
                                objectName: "headerAvatar"
                                implicitWidth: 40
                                implicitHeight: 40
                                focusPolicy: Qt.StrongFocus
                                Accessible.name: "Open profile"
                                onClicked: shell.openProfileDrawer()
                                background: FocusRing { visible: avatarButton.visualFocus; radius: 22; anchors.margins: -3 }
                                contentItem: Avatar { name: ctl.displayName; url: ctl.avatarUrl; size: 40 }
                            }
                            Label {
                                Layout.fillWidth: true
                                text: shell.title
                                elide: Text.ElideRight
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 18
                                font.weight: Font.ExtraBold
                            }
                        }
                    }
                }
            }

            Item {
                id: body
                objectName: "shellBody"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
            }

            BottomBar {
                id: bottomBar
                objectName: "bottomBar"
                visible: !shell.wide
                Layout.fillWidth: true
                selected: shell.selected
                onNewRequested: shell.showQuickActions()
                onMenuRequested: shell.openMenuDrawer()
            }
        }
    }

    // The drawers are not on the first frame: built once it is out (the profile drawer in the
    // background), edge swipe included.
    FirstFrameWatch { id: firstFrame }
    Loader {
        id: profileLoader
        objectName: "profileDrawerLoader"
        property bool openOnLoad: false
        asynchronous: true
        active: firstFrame.passed
        onLoaded: if (openOnLoad) { openOnLoad = false; item.open() }
        // By address, so that its type too is read only when it is built.
        source: "ProfileDrawer.qml"
    }
    Loader {
        id: menuLoader
        objectName: "menuDrawerLoader"
        active: firstFrame.passed
        source: "AppMenuDrawer.qml"
    }
    // In the wide layout only the rail's "Menu" opens it: no edge swipe, which would also take
    // the presses meant for what lies along the window's right edge.
    Binding {
        target: menuLoader.item
        property: "dragMargin"
        value: 0
        when: shell.wide && menuLoader.item !== null
    }
}
