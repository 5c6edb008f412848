import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvinta

// The user's drawer, from the left edge: who is signed in, account shortcuts, the referral
// code, the dark-mode switch, sign-out and account deletion.
Drawer {
    id: drawer
    edge: Qt.LeftEdge
    width: 312
    height: parent ? parent.height : 800
    padding: 0
    property int runs: 0
    onAboutToShow: runs++

    ShellController { id: ctl }

    background: Rectangle { color: Theme.card }
    Overlay.modal: Scrim {}

    contentItem: Flickable {
        id: flick
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: flick.width
            spacing: 0

            GradientBox {
                Layout.fillWidth: true
                implicitHeight: head.implicitHeight + 48
                colors: Theme.logoColors
                ColumnLayout {
                    id: head
                    x: 20
                    y: 28
                    width: parent.width - 40
                    spacing: 6
                    Avatar {
                        name: ctl.displayName
                        size: 60
                        url: ctl.avatarUrl
                    }
                    Item { implicitHeight: 4 }
                    Label {
                        Layout.fillWidth: true
                        text: ctl.displayName
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.weight: Font.ExtraBold
                    }
                    Label {
                        Layout.fillWidth: true
                        text: ctl.email
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    Rectangle {
                        implicitWidth: chip.implicitWidth + 20
                        implicitHeight: chip.implicitHeight + 10
                        radius: 20
                        color: Qt.rgba(1, 1, 1, 0.2)
                        Row {
                            id: chip
                            anchors.centerIn: parent
                            spacing: 5
                            Icon { anchors.verticalCenter: parent.verticalCenter; name: "workspace_premium"; size: 14; color: "white" }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: ctl.planLabel
                                color: "white"
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 10
                spacing: 2

                Repeater {
                    model: [
                        { kind: "section", label: "Account" },
                        { kind: "tile", key: "settings", label: "Account & security", icon: "shield", color: Theme.indigo },
                        { kind: "tile", key: "plans", label: "Manage subscription", icon: "workspace_premium", color: Theme.orange },
                        { kind: "tile", key: "referral", label: "Copy referral code", icon: "content_copy", color: Theme.cyan },
                        { kind: "section", label: "Appearance" },
                        { kind: "switch", key: "dark", label: "Dark mode" },
                        { kind: "section", label: "Session" },
                        { kind: "tile", key: "logout", label: "Log out", icon: "logout", color: Theme.slate },
                        { kind: "tile", key: "delete", label: "Delete account", icon: "delete_forever", color: Theme.rose, danger: true }
                    ]
                    delegate: Item {
                        id: row
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        implicitHeight: loader.implicitHeight
                        opacity: 0
                        transform: Translate { id: shift }
                        Entrance {
                            id: entrance
                            target: row
                            shift: shift
                            delay: row.index * 45
                            distance: -row.width * 0.08
                        }
                        Connections {
                            target: drawer
                            function onRunsChanged() { entrance.play() }
                        }
                        Loader {
                            id: loader
                            width: parent.width
                            sourceComponent: row.modelData.kind === "section" ? sectionC : row.modelData.kind === "switch" ? switchC : tileC
                            property var entry: row.modelData
                        }
                    }
                }
            }
        }
    }

    function activate(key) {
        if (key === "settings") { drawer.close(); ctl.go("/settings") }
        else if (key === "plans") { drawer.close(); ctl.go("/plans") }
        else if (key === "referral") { if (ctl.copyReferralCode()) drawer.close() }
        else if (key === "logout") ctl.logout()
        else if (key === "delete") ctl.confirmDelete()
    }

    Component {
        id: sectionC
        DrawerSection { label: parent ? parent.entry.label : "" }
    }
    Component {
        id: tileC
        DrawerTile {
            objectName: "profile_" + entry.key
            readonly property var entry: parent ? parent.entry : ({})
            iconName: entry.icon || "info"
            color: entry.color || Theme.indigo
            label: entry.label || ""
            danger: entry.danger === true
            onClicked: drawer.activate(entry.key)
            Label {
                visible: entry.key === "referral"
                text: ctl.referralCode
                color: Theme.orange
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Bold
            }
        }
    }
    Component {
        id: switchC
        DrawerTile {
            objectName: "profile_dark"
            iconName: ctl.darkMode ? "dark_mode" : "light_mode"
            color: Theme.amber
            label: "Dark mode"
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: ctl.darkMode
            onClicked: ctl.toggleDarkMode()
            Switch {
                checked: ctl.darkMode
                focusPolicy: Qt.NoFocus
                Material.accent: Theme.indigo
                Accessible.name: "Dark mode"
                onToggled: ctl.toggleDarkMode()
            }
        }
    }
}
