import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The upsell card: the premium card unless the user's plan is the top plan, then the add-ons card.
Item {
    id: root
    readonly property string kind: Kit.promoFor(Session.user ? Session.user.plan : undefined)
    readonly property bool addons: kind === "addons"
    readonly property string title: addons ? "Do more with Add-ons ✨" : "Unlock More with Premium Plan 🚀"
    readonly property var lines: addons ? ["Bulk SMS to any country", "Branded Bulk Email", "Pay only for what you use"]
                                        : ["Lower rates", "Priority support", "More credits"]
    readonly property string buttonText: addons ? "Explore Add-ons" : "Upgrade Now"
    readonly property string route: addons ? "/addons" : "/plans"

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 40
    opacity: 0
    transform: Translate { id: shift; y: root.height * 0.08 }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: 120 }
        ParallelAnimation {
            NumberAnimation { target: root; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "y"; from: root.height * 0.08; to: 0; duration: 300; easing.type: Easing.OutCubic }
        }
    }

    ShellController { id: shell }

    SoftShadow {
        anchors.fill: card
        anchors.margins: -extent
        radius: 24
        blur: 24
        offsetY: 10
        color: root.addons ? Qt.rgba(Theme.magenta.r, Theme.magenta.g, Theme.magenta.b, 0.35) : Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.35)
    }
    GradientBox {
        id: card
        anchors.fill: parent
        radius: 24
        colors: Theme.brandColors
    }
    Item {
        anchors.fill: parent
        clip: true
        Icon {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: -6
            anchors.bottomMargin: -10
            name: root.addons ? "extension" : "rocket_launch"
            size: 86
            color: Qt.rgba(1, 1, 1, 0.16)
        }
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 0
        Label {
            Layout.fillWidth: true
            text: root.title
            wrapMode: Text.Wrap
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.ExtraBold
        }
        Item { implicitHeight: 12 }
        Repeater {
            model: root.lines
            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 7
                spacing: 8
                Icon { name: "check_circle"; size: 17; color: "white" }
                Label {
                    Layout.fillWidth: true
                    text: modelData
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
        Item { implicitHeight: 14 }
        AbstractButton {
            id: cta
            objectName: "promoButton"
            focusPolicy: Qt.StrongFocus
            font.capitalization: Font.MixedCase // texts stand as written
            leftPadding: 18
            rightPadding: 18
            topPadding: 11
            bottomPadding: 11
            text: root.buttonText
            Accessible.name: root.buttonText
            onClicked: shell.go(root.route)
            background: Rectangle {
                radius: 14
                color: "white"
                FocusRing { visible: cta.visualFocus; radius: 16 }
            }
            contentItem: Row {
                spacing: 6
                Icon { visible: root.addons; anchors.verticalCenter: parent.verticalCenter; name: "extension"; size: 16; color: Theme.indigo }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.buttonText
                    color: Theme.indigo
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.ExtraBold
                }
                Icon { anchors.verticalCenter: parent.verticalCenter; name: "arrow_forward"; size: 16; color: Theme.indigo }
            }
        }
    }
}
