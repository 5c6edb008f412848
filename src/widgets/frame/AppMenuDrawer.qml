import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The full menu, from the right edge: the brand and plan, four sections of entries and the
// version line. Entries close the drawer before they act.
Drawer {
    id: drawer
    edge: Qt.RightEdge
    width: 312
    height: parent ? parent.height : 800
    padding: 0
    property int runs: 0
    onAboutToShow: runs++

    ShellController { id: ctl }

    background: Rectangle { color: Theme.card }
    Overlay.modal: Scrim {}

    function goTo(route) {
        drawer.close()
        ctl.go(route)
    }
    function run(item) {
        if (item.route) {
            goTo(item.route)
        } else if (item.action === "rate") {
            drawer.close()
            ctl.rateApp()
        } else {
            drawer.close()
            ctl.openDocument(item.action)
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        GradientBox {
            Layout.fillWidth: true
            implicitHeight: head.implicitHeight + 44
            colors: Theme.brandColors
            ColumnLayout {
                id: head
                x: 20
                y: 24
                width: parent.width - 40
                spacing: 14
                RowLayout {
                    spacing: 12
                    Rectangle {
                        implicitWidth: 40
                        implicitHeight: 40
                        radius: 12
                        color: Qt.rgba(1, 1, 1, 0.2)
                        Icon { anchors.centerIn: parent; name: "equalizer"; size: 23; color: "white" }
                    }
                    Wordmark { whiteFirst: true; pixelSize: 20 }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Icon { name: "workspace_premium"; size: 18; color: "white" }
                    Label {
                        Layout.fillWidth: true
                        text: ctl.planLabel
                        elide: Text.ElideRight
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                    AbstractButton {
                        id: upgrade
                        objectName: "menuUpgrade"
                        visible: !ctl.highest
                        focusPolicy: Qt.StrongFocus
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 6
                        bottomPadding: 6
                        text: "Upgrade"
                        Accessible.name: "Upgrade"
                        onClicked: drawer.goTo("/plans")
                        background: Rectangle {
                            radius: 20
                            color: Qt.rgba(1, 1, 1, 0.22)
                            FocusRing { visible: upgrade.visualFocus; radius: 22; color: "transparent"; border.color: "white" }
                        }
                        contentItem: Row {
                            spacing: 5
                            Icon { anchors.verticalCenter: parent.verticalCenter; name: "rocket_launch"; size: 14; color: "white" }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Upgrade"
                                color: "white"
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: Font.ExtraBold
                            }
                        }
                    }
                }
            }
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            topMargin: 8
            bottomMargin: 16
            leftMargin: 10
            rightMargin: 10
            cacheBuffer: 4000
            boundsBehavior: Flickable.StopAtBounds
            model: ctl.menuItems
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                width: ListView.view.width - 20
                implicitHeight: loader.implicitHeight
                height: implicitHeight
                opacity: 0
                transform: Translate { id: shift }
                Entrance {
                    id: entrance
                    target: row
                    shift: shift
                    delay: row.index * 40
                    distance: row.width * 0.08
                }
                Connections {
                    target: drawer
                    function onRunsChanged() { entrance.play() }
                }
                Component.onCompleted: if (drawer.visible) entrance.play()
                Loader {
                    id: loader
                    width: parent.width
                    property var entry: row.modelData
                    sourceComponent: row.modelData.kind === "section" ? sectionC : row.modelData.kind === "version" ? versionC : tileC
                }
            }
        }
    }

    Component {
        id: sectionC
        DrawerSection { label: parent ? parent.entry.label : "" }
    }
    Component {
        id: versionC
        Label {
            text: parent ? parent.entry.label : ""
            horizontalAlignment: Text.AlignHCenter
            topPadding: 18
            color: Theme.slate
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    Component {
        id: tileC
        DrawerTile {
            readonly property var entry: parent ? parent.entry : ({})
            objectName: "menu_" + (entry.label || "")
            iconName: entry.icon || "info"
            color: Theme.tone(entry.tone ?? 0)
            label: entry.label || ""
            selected: entry.lit === true
            onClicked: drawer.run(entry)
        }
    }
}
