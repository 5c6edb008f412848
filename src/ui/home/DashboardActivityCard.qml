import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The four most recent wallet movements, with "See All" to the wallet.
SectionCard {
    id: root
    property int phase: ListPhase.Loading
    property var rows: []
    signal seeAll()
    padding: 18
    // The rows enter once, when the list is first shown; a re-fetch shows its rows at rest.
    property bool entered: false
    onPhaseChanged: if (phase === ListPhase.List && !entered) enteredLater.start()
    Component.onCompleted: if (phase === ListPhase.List) enteredLater.start()
    // A timer of the card's own, so nothing runs once the card is gone.
    Timer { id: enteredLater; interval: 0; onTriggered: root.entered = true }

    ColumnLayout {
        width: parent.width
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: "Recent Activity"
                color: Theme.text
                font.pixelSize: 17
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
            }
            AbstractButton {
                id: seeAllButton
                objectName: "seeAll"
                implicitWidth: seeAllRow.implicitWidth + 12
                implicitHeight: 30
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: "See All"
                onClicked: root.seeAll()
                background: FocusRing { visible: seeAllButton.visualFocus; radius: 8; anchors.margins: 0 }
                contentItem: Item {
                    Row {
                        id: seeAllRow
                        anchors.centerIn: parent
                        spacing: 4
                        Label { anchors.verticalCenter: parent.verticalCenter; text: "See All"; color: Theme.indigo
                                font.pixelSize: 13; font.weight: Font.Bold }
                        Icon { anchors.verticalCenter: parent.verticalCenter; name: "arrow_forward"; size: 16; color: Theme.indigo }
                    }
                }
            }
        }

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: root.phase === ListPhase.Loading
            running: visible
            Accessible.name: "Loading activity"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            visible: root.phase === ListPhase.Error || root.phase === ListPhase.Empty
            text: root.phase === ListPhase.Error ? "Could not load activity." : "No activity yet."
            color: Theme.slate
        }

        Repeater {
            model: root.phase === ListPhase.List ? root.rows : []
            Item {
                id: row
                required property var modelData
                required property int index
                Layout.fillWidth: true
                implicitHeight: 62
                opacity: 0
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label + ", " + modelData.date + ", " + modelData.amount

                // Entrance: each row fades in and slides in, 60 ms after the one before.
                transform: Translate { id: shift }
                Component.onCompleted: root.entered ? entrance.settle() : entrance.start()
                Entrance {
                    id: entrance
                    target: row
                    shift: shift
                    delay: 60 * row.index
                    duration: 320
                    distance: row.width * 0.06
                }

                RowLayout {
                    anchors.fill: parent
                    spacing: 12
                    Rectangle {
                        width: 42; height: 42; radius: 13
                        readonly property color tint: Theme.tone(row.modelData.tone)
                        color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
                        Icon { anchors.centerIn: parent; name: row.modelData.icon; size: 22; color: parent.tint }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.label
                            color: Theme.text
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            font.weight: Font.Bold
                        }
                        RowLayout {
                            spacing: 4
                            Icon { name: "calendar_today"; size: 12; color: Theme.slate; Layout.preferredWidth: 12; Layout.preferredHeight: 12 }
                            Label { text: row.modelData.date; color: Theme.slate; font.pixelSize: 12 }
                        }
                    }
                    GradientText {
                        text: row.modelData.amount
                        colors: Theme.brandColors
                        font.pixelSize: 14
                        font.weight: Font.ExtraBold
                        font.family: Theme.fontFamily
                    }
                    Icon { name: "chevron_right"; size: 20; color: Theme.slate; Layout.preferredWidth: 20; Layout.preferredHeight: 20 }
                }
                Rectangle {
                    visible: row.index < root.rows.length - 1
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: Theme.line
                }
            }
        }
    }
}
