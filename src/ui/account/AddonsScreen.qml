import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The add-ons: the intro banner and one card per add-on of the catalogue, with subscribe
// (checkout, then the payment dialog) or cancel.
Item {
    id: root
    objectName: "addonsScreen"
    implicitWidth: 1000
    implicitHeight: 760

    AddonsScreenState { id: addons }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            title: "Add-ons"
            subtitle: "Unlock optional services"
        }

        BusyIndicator {
            anchors.centerIn: parent
            visible: addons.phase === ListPhase.Loading
            running: visible
            Accessible.name: "Loading add-ons"
        }
        Label {
            objectName: "addonsError"
            anchors.centerIn: parent
            visible: addons.phase === ListPhase.Error
            text: "Could not load add-ons."
            color: Theme.slate
        }

        ListView {
            id: list
            objectName: "addonsList"
            anchors.fill: parent
            visible: addons.phase === ListPhase.List
            clip: true
            topMargin: 12
            bottomMargin: 24
            spacing: 16
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: false
            // Up and Down move between the cards' buttons.
            keyNavigationEnabled: true
            currentIndex: -1
            ScrollBar.vertical: ScrollBar {}
            model: addons.cards

            header: Item {
                width: list.width
                height: intro.height + 16
                GradientBox {
                    id: intro
                    objectName: "addonsIntro"
                    x: Math.max(16, (list.width - width) / 2)
                    width: Math.min(list.width - 32, 900)
                    height: introRow.implicitHeight + 40
                    radius: 24
                    colors: Theme.brandColors
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Extend your workspace. Add the channels you need. Pay only for what you use."
                    RowLayout {
                        id: introRow
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 14
                        Rectangle {
                            width: 48; height: 48; radius: 16
                            color: Qt.rgba(1, 1, 1, 0.18)
                            Icon { anchors.centerIn: parent; name: "extension"; size: 26; color: "white" }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            Label {
                                Layout.fillWidth: true
                                text: "Extend your workspace"
                                color: "white"
                                wrapMode: Text.Wrap
                                font.pixelSize: 18
                                font.weight: Font.ExtraBold
                            }
                            Label {
                                Layout.fillWidth: true
                                text: "Add the channels you need. Pay only for what you use."
                                color: Qt.rgba(1, 1, 1, 0.9)
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                            }
                        }
                    }
                }
            }

            delegate: FocusScope {
                id: entry
                required property var modelData
                required property int index
                readonly property color tint: Theme.tone(modelData.tone)
                readonly property bool active: modelData.active
                x: Math.max(16, (list.width - width) / 2)
                width: Math.min(list.width - 32, 900)
                implicitHeight: body.implicitHeight
                onActiveFocusChanged: if (activeFocus) list.currentIndex = index
                opacity: 0
                transform: Translate { id: shift }
                SequentialAnimation {
                    running: true
                    ScriptAction { script: shift.y = entry.implicitHeight * 0.06 }
                    PauseAnimation { duration: 80 * entry.index }
                    ParallelAnimation {
                        NumberAnimation { target: entry; property: "opacity"; to: 1; duration: 320; easing.type: Easing.OutCubic }
                        NumberAnimation { target: shift; property: "y"; to: 0; duration: 320; easing.type: Easing.OutCubic }
                    }
                }

                SectionCard {
                    id: body
                    width: parent.width
                    padding: 18
                    Rectangle {
                        visible: entry.active
                        parent: body
                        anchors.fill: parent
                        radius: Theme.cardRadius
                        color: "transparent"
                        border.width: 2
                        border.color: entry.tint
                        z: 2
                    }
                    ColumnLayout {
                        width: parent.width
                        spacing: 12
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            Rectangle {
                                width: 46; height: 46; radius: 14
                                color: Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.14)
                                Icon { anchors.centerIn: parent; name: entry.modelData.icon; size: 24; color: entry.tint }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    Layout.fillWidth: true
                                    text: entry.modelData.name
                                    color: Theme.text
                                    elide: Text.ElideRight
                                    font.pixelSize: 16
                                    font.weight: Font.ExtraBold
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: entry.modelData.priceLine
                                    color: Theme.slate
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                }
                            }
                            PillTag {
                                objectName: "activePill"
                                visible: entry.active
                                label: "Active"
                                icon: "check_circle"
                                color: Theme.green
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: rateRow.implicitHeight + 20
                            radius: 12
                            color: Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.10)
                            RowLayout {
                                id: rateRow
                                anchors.fill: parent
                                anchors.margins: 10
                                spacing: 8
                                Icon { name: "bolt"; size: 18; color: entry.tint; Layout.preferredWidth: 18; Layout.preferredHeight: 18 }
                                Label { text: entry.modelData.rate; color: entry.tint; font.pixelSize: 14; font.weight: Font.ExtraBold }
                                Label {
                                    Layout.fillWidth: true
                                    text: entry.modelData.note
                                    color: Theme.slate
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 12
                                }
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: entry.modelData.blurb !== ""
                            text: entry.modelData.blurb
                            color: Theme.slate
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                        }
                        Repeater {
                            model: entry.modelData.bullets
                            RowLayout {
                                required property string modelData
                                Layout.fillWidth: true
                                spacing: 8
                                Icon { name: "check"; size: 18; color: entry.tint; Layout.preferredWidth: 18; Layout.preferredHeight: 18 }
                                Label { Layout.fillWidth: true; text: parent.modelData; color: Theme.text; wrapMode: Text.Wrap; font.pixelSize: 13 }
                            }
                        }
                        AbstractButton {
                            id: action
                            objectName: "addonButton_" + entry.modelData.key
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            implicitHeight: 48
                            focus: true
                            focusPolicy: Qt.StrongFocus
                            text: entry.active ? "Cancel add-on" : entry.modelData.subscribeLabel
                            Accessible.role: Accessible.Button
                            Accessible.name: entry.active ? "Cancel add-on " + entry.modelData.name : text
                            onClicked: addons.toggle(entry.modelData.key, entry.active)
                            background: Rectangle {
                                radius: 14
                                color: entry.active ? (action.hovered ? Qt.rgba(0.39, 0.45, 0.55, 0.08) : "transparent")
                                                    : (action.down ? Qt.darker(entry.tint, 1.1) : entry.tint)
                                border.width: entry.active ? 1.5 : 0
                                border.color: Theme.slate
                                FocusRing { visible: action.visualFocus; radius: 16 }
                            }
                            contentItem: Item {
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 8
                                    Icon { anchors.verticalCenter: parent.verticalCenter; name: entry.active ? "close" : "lock_open"
                                           size: 20; color: entry.active ? Theme.slate : "white" }
                                    Label { anchors.verticalCenter: parent.verticalCenter; text: action.text
                                            color: entry.active ? Theme.slate : "white"; font.pixelSize: 15; font.weight: Font.Bold }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
