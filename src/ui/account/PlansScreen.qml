import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The plans: four tiles about the user's plan, the plans the user can move to in rows, the
// upgrade button, and two fixed information blocks. Choosing a plan switches at once.
Item {
    id: root
    objectName: "plansScreen"
    implicitWidth: 1000
    implicitHeight: 760

    PlansScreenState { id: plans }

    component StatTile: GradientBox {
        id: tile
        property var stat: ({})
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: tileColumn.implicitHeight + 2 * tileColumn.anchors.margins
        radius: 20
        colors: Theme.brandColors
        Accessible.role: Accessible.StaticText
        Accessible.name: (stat.label || "") + " " + (stat.value || "") + ", " + (stat.caption || "")
        ColumnLayout {
            id: tileColumn
            anchors.fill: parent
            // Four tiles share a narrow window: their texts get the room.
            anchors.margins: tile.width < 110 ? 9 : 14
            spacing: 4
            Icon { name: tile.stat.icon || "star"; size: 22; color: "white"; Layout.preferredWidth: 22; Layout.preferredHeight: 22 }
            Label { Layout.fillWidth: true; text: tile.stat.label || ""; color: Qt.rgba(1, 1, 1, 0.85); wrapMode: Text.Wrap; font.pixelSize: 12 }
            Label {
                Layout.fillWidth: true
                text: tile.stat.value || ""
                color: "white"
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                font.pixelSize: 20
                font.weight: Font.ExtraBold
            }
            Label { Layout.fillWidth: true; text: tile.stat.caption || ""; color: Qt.rgba(1, 1, 1, 0.85); wrapMode: Text.Wrap; font.pixelSize: 11 }
        }
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: 2
        header: StickyHeader {
            greeting: true
            showUpgrade: true
        }

        BusyIndicator {
            anchors.centerIn: parent
            visible: plans.phase === ListPhase.Loading
            running: visible
            Accessible.name: "Loading plans"
        }

        // A failed load: the text, the failure's description, and a way to try again.
        Flickable {
            id: errorView
            objectName: "plansError"
            anchors.fill: parent
            visible: plans.phase === ListPhase.Error
            contentWidth: width
            contentHeight: height + 1
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (contentY < -72) plans.refresh()
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(errorView.width - 48, 460)
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    text: "Couldn\u2019t load plans.\n" + plans.errorText
                    color: Theme.text
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                }
                HeaderIconButton {
                    objectName: "refreshButton"
                    Layout.alignment: Qt.AlignHCenter
                    icon.name: "refresh"
                    accessibleName: "Refresh"
                    implicitWidth: 38
                    implicitHeight: 38
                    ToolTip.visible: hovered
                    ToolTip.text: "Refresh"
                    onTap: plans.refresh()
                }
            }
        }

        Flickable {
            id: flick
            objectName: "plansList"
            anchors.fill: parent
            visible: plans.phase === ListPhase.List
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                x: Math.max(16, (flick.width - width) / 2)
                y: 12
                width: Math.min(flick.width - 32, 1180)
                spacing: 18

                RowLayout {
                    objectName: "statTiles"
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        model: plans.stats
                        StatTile { required property var modelData; stat: modelData }
                    }
                }

                GridLayout {
                    objectName: "planGrid"
                    Layout.fillWidth: true
                    // Above 760 px up to four plans a row, else two; never more columns than plans.
                    columns: Math.max(1, Math.min(plans.cards.length, shell.windowWidth > 760 ? 4 : 2))
                    columnSpacing: 16
                    rowSpacing: 16
                    Repeater {
                        model: plans.cards
                        Item {
                            id: cell
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.fillHeight: true
                            implicitHeight: card.implicitHeight
                            PlansPlanCard {
                                id: card
                                width: parent.width
                                height: parent.height
                                plan: cell.modelData
                                onChoose: (key) => plans.choose(key)
                                opacity: 0
                                transform: Translate { id: rise }
                                SequentialAnimation {
                                    running: true
                                    ScriptAction { script: rise.y = card.implicitHeight * 0.06 }
                                    PauseAnimation { duration: 60 * (cell.modelData.position || 0) }
                                    ParallelAnimation {
                                        NumberAnimation { target: card; property: "opacity"; to: 1; duration: 320; easing.type: Easing.OutCubic }
                                        NumberAnimation { target: rise; property: "y"; to: 0; duration: 320; easing.type: Easing.OutCubic }
                                    }
                                }
                            }
                        }
                    }
                }

                SectionCard {
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        spacing: 14
                        Label {
                            Layout.fillWidth: true
                            text: "All Plans Include"
                            color: Theme.text
                            horizontalAlignment: Text.AlignHCenter
                            font.pixelSize: 17
                            font.weight: Font.ExtraBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Item {
                            id: includeBox
                            Layout.fillWidth: true
                            readonly property real cellWidth: 96
                            readonly property int perRow: Math.max(1, Math.min(7, Math.floor((width + 12) / (cellWidth + 12))))
                            implicitHeight: includeFlow.implicitHeight
                            Flow {
                                id: includeFlow
                                width: includeBox.perRow * (includeBox.cellWidth + 12) - 12
                                x: (includeBox.width - width) / 2
                                spacing: 12
                                Repeater {
                                    model: [
                                        { icon: "phone", label: "Voice Calls" },
                                        { icon: "sms", label: "Bulk SMS" },
                                        { icon: "alternate_email", label: "Bulk Emails" },
                                        { icon: "record_voice_over", label: "Text-to-Speech" },
                                        { icon: "auto_awesome", label: "AI Drafting" },
                                        { icon: "contacts", label: "Contact Mgmt" },
                                        { icon: "bar_chart", label: "Analytics" }
                                    ]
                                    ColumnLayout {
                                        required property var modelData
                                        width: includeBox.cellWidth
                                        spacing: 6
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: modelData.label
                                        IconChip {
                                            Layout.alignment: Qt.AlignHCenter
                                            icon: parent.modelData.icon
                                            soft: true
                                            color: Theme.indigo
                                            size: 44
                                            radius: 14
                                            iconSize: 22
                                        }
                                        Label {
                                            Layout.fillWidth: true
                                            text: parent.modelData.label
                                            color: Theme.text
                                            horizontalAlignment: Text.AlignHCenter
                                            wrapMode: Text.Wrap
                                            font.pixelSize: 12
                                            font.weight: Font.DemiBold
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: secureRow.implicitHeight + 32
                    radius: 20
                    color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.10)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Secure & Trusted. Enterprise-grade security & 99.9% uptime guarantee."
                    RowLayout {
                        id: secureRow
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 12
                        Icon { name: "shield"; size: 28; color: Theme.indigo; Layout.preferredWidth: 28; Layout.preferredHeight: 28 }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label { text: "Secure & Trusted"; color: Theme.text; font.pixelSize: 15; font.weight: Font.ExtraBold }
                            Label { Layout.fillWidth: true; text: "Enterprise-grade security & 99.9% uptime guarantee."
                                    color: Theme.slate; wrapMode: Text.Wrap; font.pixelSize: 13 }
                        }
                    }
                }

                GradientButton {
                    objectName: "upgradeButton"
                    Layout.fillWidth: true
                    visible: plans.upgradeLabel !== ""
                    icon: "workspace_premium"
                    label: plans.upgradeLabel
                    onClicked: plans.upgrade()
                }
            }
        }
    }
}
