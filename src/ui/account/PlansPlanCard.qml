import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// One plan's card: icon, name, price, minutes, the features padded to the row's longest list,
// and its button. "Pro" is highlighted with a violet border, a stronger shadow and a pill.
Item {
    id: root
    property var plan: ({})
    signal choose(string key)
    readonly property bool pro: plan.pro === true
    readonly property real featureLine: 26

    implicitWidth: 260
    implicitHeight: body.implicitHeight + 14
    Accessible.role: Accessible.Grouping
    Accessible.name: (plan.name || "") + " plan, " + (plan.price || "")

    SoftShadow {
        visible: root.pro
        anchors.fill: body
        anchors.margins: -extent
        radius: Theme.cardRadius
        blur: 36
        offsetY: 14
        color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.35)
    }
    SectionCard {
        id: body
        y: 14
        width: parent.width
        height: parent.height - 14
        padding: 18
        topPadding: 26
        ColumnLayout {
            width: parent.width
            spacing: 8
            IconChip {
                icon: root.plan.icon || "card_giftcard"
                soft: !root.pro
                color: Theme.indigo
                size: 46
                radius: 14
                iconSize: 24
            }
            Label {
                Layout.fillWidth: true
                text: root.plan.name || ""
                color: Theme.text
                elide: Text.ElideRight
                font.pixelSize: 18
                font.weight: Font.ExtraBold
            }
            Row {
                spacing: 0
                Label {
                    id: price
                    text: root.plan.price || ""
                    color: Theme.indigo
                    font.pixelSize: 30
                    font.weight: Font.ExtraBold
                }
                Label {
                    anchors.baseline: price.baseline
                    visible: root.plan.perMonth === true
                    text: "  / month"
                    color: Theme.slate
                    font.pixelSize: 13
                }
            }
            Label {
                Layout.fillWidth: true
                text: root.plan.minutes || ""
                color: Theme.slate
                font.pixelSize: 13
            }
            Rectangle { Layout.fillWidth: true; Layout.topMargin: 4; Layout.bottomMargin: 4; height: 1; color: Theme.line }
            Repeater {
                model: root.plan.features || []
                RowLayout {
                    required property string modelData
                    Layout.fillWidth: true
                    Layout.minimumHeight: root.featureLine
                    spacing: 8
                    Icon { name: "check_circle"; size: 18; color: Theme.green; Layout.preferredWidth: 18; Layout.preferredHeight: 18
                           Layout.alignment: Qt.AlignTop; Layout.topMargin: 4 }
                    Label { Layout.fillWidth: true; Layout.alignment: Qt.AlignVCenter; text: parent.modelData; color: Theme.text
                            wrapMode: Text.Wrap; font.pixelSize: 13; topPadding: 4; bottomPadding: 4 }
                }
            }
            Repeater {
                model: root.plan.padding || 0
                Item { Layout.fillWidth: true; Layout.preferredHeight: root.featureLine }
            }
            Item { Layout.fillHeight: true }
            Item {
                Layout.fillWidth: true
                Layout.topMargin: 6
                implicitHeight: 48
                GradientButton {
                    objectName: "upgradeNow"
                    anchors.fill: parent
                    visible: root.pro && root.plan.isCurrent !== true
                    label: "Upgrade Now"
                    onClicked: root.choose(root.plan.key)
                }
                AbstractButton {
                    id: outlined
                    objectName: "choosePlan"
                    anchors.fill: parent
                    visible: !root.pro || root.plan.isCurrent === true
                    enabled: root.plan.isCurrent !== true
                    text: root.plan.isCurrent === true ? "Current Plan" : "Choose Plan"
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: text + " " + (root.plan.name || "")
                    onClicked: root.choose(root.plan.key)
                    background: Rectangle {
                        radius: 14
                        color: outlined.enabled && outlined.hovered ? Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.06) : "transparent"
                        border.width: 1.5
                        border.color: outlined.enabled ? Theme.indigo : Theme.line
                        FocusRing { visible: outlined.visualFocus; radius: 16 }
                    }
                    contentItem: Label {
                        text: outlined.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: outlined.enabled ? Theme.indigo : Theme.slate
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
    Rectangle {
        visible: root.pro
        anchors.fill: body
        radius: Theme.cardRadius
        color: "transparent"
        border.width: 2
        border.color: Theme.violet
    }
    GradientBox {
        visible: root.pro
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        width: pillRow.implicitWidth + 24
        height: 28
        radius: 14
        colors: Theme.brandColors
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 5
            Icon { anchors.verticalCenter: parent.verticalCenter; name: "star"; size: 14; color: "white" }
            Label { anchors.verticalCenter: parent.verticalCenter; text: "Most Popular"; color: "white"
                    font.pixelSize: 12; font.weight: Font.ExtraBold }
        }
    }
}
