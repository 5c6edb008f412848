import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The compact layout's navigation: Home, Contacts, the pulsing "New" action, Wallet and Menu.
Item {
    id: bar
    property int selected: -1
    signal newRequested()
    signal menuRequested()

    implicitWidth: 400
    implicitHeight: 76
    // Five equal slots, whatever their content asks for.
    readonly property real slotWidth: width / 5

    ShellController { id: ctl }

    EdgeShadow {
        box: surface
        edge: Qt.TopEdge
        blur: 20
        offsetY: -4
        color: Theme.softShadow
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        color: Theme.surface
    }

    component Tab: AbstractButton {
        id: tab
        property string label
        property string iconName
        property string activeIcon: iconName
        property string route
        property bool lit: false
        property bool menu: false
        Layout.preferredWidth: bar.slotWidth
        Layout.fillHeight: true
        focusPolicy: Qt.StrongFocus
        text: label
        Accessible.name: label
        Accessible.checkable: !menu
        Accessible.checked: lit
        onClicked: menu ? bar.menuRequested() : ctl.go(route)
        onLitChanged: if (lit) spring.restart()
        background: Item {
            FocusRing { visible: tab.visualFocus; radius: 14; gap: -4 }
        }
        contentItem: ColumnLayout {
            spacing: 3
            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 48
                implicitHeight: 32
                GradientBox {
                    anchors.fill: parent
                    radius: 12
                    colors: Theme.brandColors
                    opacity: tab.lit ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
                }
                Icon {
                    id: glyph
                    anchors.centerIn: parent
                    name: tab.lit ? tab.activeIcon : tab.iconName
                    size: 22
                    color: tab.lit ? "white" : Theme.slate
                    Behavior on color { ColorAnimation { duration: 280; easing.type: Easing.OutCubic } }
                    NumberAnimation on scale {
                        id: spring
                        running: false
                        from: 0.6
                        to: 1.0
                        duration: 360
                        easing.type: Easing.OutBack
                    }
                }
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: tab.label
                color: tab.lit ? Theme.indigo : Theme.slate
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: tab.lit ? Font.Bold : Font.Medium
            }
        }
    }

    // A wide window shows the side rail instead: the bar's contents are built when it first shows.
    property bool built: false
    onVisibleChanged: if (visible) built = true
    Loader {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        active: bar.visible || bar.built
        sourceComponent: RowLayout {
            spacing: 0

            Tab { objectName: "bar_Home"; label: "Home"; iconName: "grid_view"; route: "/dashboard"; lit: bar.selected === 0 }
            Tab { objectName: "bar_Contacts"; label: "Contacts"; iconName: "contacts"; route: "/contacts"; lit: bar.selected === 3 }

            Item {
                objectName: "barNewSlot"
                Layout.preferredWidth: bar.slotWidth
                Layout.fillHeight: true
                // Above its neighbours, so the whole circle takes the click.
                z: 1
                AbstractButton {
                    id: fab
                    objectName: "barNew"
                    anchors.centerIn: parent
                    width: 56
                    height: 56
                    focusPolicy: Qt.StrongFocus
                    text: "New"
                    Accessible.name: "New"
                    onClicked: bar.newRequested()
                    // 2.7 s cycle played forwards then backwards: grow over 1.3 s, shimmer from 1.0 s.
                    readonly property real cycle: pulse.position
                    readonly property real ms: cycle * 2700
                    function easeInOut(t) { return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2 }
                    // In quarter-pixel steps of the edge: between two steps the window draws nothing new.
                    scale: 1 + Math.round(0.06 * easeInOut(Math.min(1, ms / 1300)) * width * 4) / (width * 4)
                    // Six steps a second: each redraws the whole window under a software
                    // renderer, and the shimmer's band still moves a fifth of the disc a step.
                    LoopClock {
                        id: pulse
                        objectName: "barPulse"
                        duration: 2700
                        rate: 6
                        running: bar.visible
                    }
                    background: Item {
                        SoftShadow {
                            anchors.fill: disc
                            anchors.margins: -extent
                            radius: 28
                            blur: 16
                            offsetY: 6
                            color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.35)
                        }
                        GradientBox {
                            id: disc
                            anchors.fill: parent
                            radius: 28
                            colors: Theme.brandColors
                            shimmer: fab.ms < 1000 ? -1 : (fab.ms - 1000) / 1700
                            shimmerColor: Qt.rgba(1, 1, 1, 0.38)
                        }
                        FocusRing { visible: fab.visualFocus; radius: 31 }
                    }
                    contentItem: Item { Icon { anchors.centerIn: parent; name: "add"; size: 28; color: "white" } }
                }
            }

            Tab { objectName: "bar_Wallet"; label: "Wallet"; iconName: "account_balance_wallet"; route: "/wallet"; lit: bar.selected === 1 }
            Tab { objectName: "bar_Menu"; label: "Menu"; iconName: "menu"; menu: true }
        }
    }
}
