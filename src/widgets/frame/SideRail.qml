import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The wide layout's navigation: brand, the four destinations, "New", and at the foot "Menu" (the
// menu drawer, the one road to the screens that have no destination of their own) and
// "Account & security".
Rectangle {
    id: rail
    property int selected: -1
    signal newRequested()
    signal menuRequested()

    implicitWidth: 240
    implicitHeight: 600
    color: Theme.card

    ShellController { id: ctl }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 6

        BrandMark {
            Layout.leftMargin: 6
            Layout.topMargin: 8
            Layout.bottomMargin: 22
        }

        Repeater {
            model: Kit.navItems
            delegate: AbstractButton {
                id: tile
                required property var modelData
                required property int index
                readonly property bool lit: rail.selected === index
                objectName: "rail_" + modelData.label
                Layout.fillWidth: true
                implicitHeight: 48
                focusPolicy: Qt.StrongFocus
                text: modelData.label
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: lit
                onClicked: ctl.go(modelData.route)
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: 14
                        visible: !tile.lit && tile.hovered
                        color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.04)
                    }
                    GradientBox {
                        anchors.fill: parent
                        radius: 14
                        colors: Theme.brandColors
                        opacity: tile.lit ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 220 } }
                    }
                    FocusRing { visible: tile.visualFocus; radius: 16; gap: 0 }
                }
                contentItem: RowLayout {
                    spacing: 12
                    Icon {
                        Layout.leftMargin: 14
                        name: tile.lit ? tile.modelData.activeIcon : tile.modelData.icon
                        size: 22
                        color: tile.lit ? "white" : Theme.slate
                        Behavior on color { ColorAnimation { duration: 220 } }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: tile.modelData.label
                        color: tile.lit ? "white" : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: tile.lit ? Font.Bold : Font.DemiBold
                        Behavior on color { ColorAnimation { duration: 220 } }
                    }
                }
            }
        }

        AbstractButton {
            id: newButton
            objectName: "railNew"
            Layout.fillWidth: true
            Layout.topMargin: 14
            implicitHeight: 48
            focusPolicy: Qt.StrongFocus
            text: "New"
            Accessible.name: "New"
            onClicked: rail.newRequested()
            background: GradientBox {
                radius: 14
                colors: Theme.brandColors
                FocusRing { visible: newButton.visualFocus; radius: 16 }
            }
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    Icon { anchors.verticalCenter: parent.verticalCenter; name: "add"; size: 20; color: "white" }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "New"
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        AbstractButton {
            id: menu
            objectName: "railMenu"
            Layout.fillWidth: true
            implicitHeight: 48
            focusPolicy: Qt.StrongFocus
            text: "Menu"
            Accessible.name: "Menu"
            onClicked: rail.menuRequested()
            background: Rectangle {
                radius: 14
                color: menu.hovered ? Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.04) : "transparent"
                FocusRing { visible: menu.visualFocus; radius: 16; gap: 0 }
            }
            contentItem: RowLayout {
                spacing: 12
                Icon {
                    Layout.leftMargin: 14
                    name: "menu"
                    size: 22
                    color: Theme.slate
                }
                Label {
                    Layout.fillWidth: true
                    text: "Menu"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }

        AbstractButton {
            id: account
            objectName: "railAccount"
            readonly property bool lit: rail.selected < 0 || rail.selected > 3
            Layout.fillWidth: true
            implicitHeight: 48
            focusPolicy: Qt.StrongFocus
            text: "Account & security"
            Accessible.name: "Account & security"
            Accessible.checkable: true
            Accessible.checked: lit
            onClicked: ctl.go("/settings")
            background: Rectangle {
                radius: 14
                color: account.hovered ? Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.04) : "transparent"
                FocusRing { visible: account.visualFocus; radius: 16; gap: 0 }
            }
            contentItem: RowLayout {
                spacing: 12
                Icon {
                    Layout.leftMargin: 14
                    name: "shield"
                    size: 22
                    color: account.lit ? Theme.indigo : Theme.slate
                }
                Label {
                    Layout.fillWidth: true
                    text: "Account & security"
                    color: account.lit ? Theme.indigo : Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
