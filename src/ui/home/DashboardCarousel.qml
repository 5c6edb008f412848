import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The dashboard's balance carousel: one brand-gradient card per balance on the shared pager.
BalancePager {
    id: root
    property string validity: ""
    signal addFunds()

    LaterPicture { id: picture }

    delegate: Item {
        id: page
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : 0
        height: ListView.view ? ListView.view.height : 0
        Accessible.role: Accessible.PageTab
        Accessible.name: modelData.label + " " + modelData.value

        // Every page stays built, but only those in view draw: the view's clip hides the others,
        // yet the renderer would still draw them on every frame.
        readonly property bool inView: ListView.view !== null
                                       && x + width > ListView.view.contentX
                                       && x < ListView.view.contentX + ListView.view.width

        GradientBox {
            id: card
            anchors.fill: parent
            anchors.margins: 2
            visible: page.inView
            // A settled card draws from a picture of its own: the slide moves it, and a frame
            // of the bottom bar's pulse copies it, without drawing its gradient and texts again.
            layer.enabled: picture.ready && page.inView && width > 0 && height > 0
            radius: 24
            colors: Theme.brandColors
            clip: true

            // Decoration: whole, inside the card and clear of the badge above it.
            Icon { name: "account_balance_wallet"; size: 120; color: Qt.rgba(1, 1, 1, 0.08)
                   x: parent.width - 136; y: Math.max(56, parent.height - 136) }
            Icon { name: "bar_chart"; size: 96; color: Qt.rgba(1, 1, 1, 0.08)
                   x: parent.width - 236; y: parent.height - 104 }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: "Available Balance"
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    Rectangle {
                        width: 30; height: 30; radius: 15
                        color: Qt.rgba(1, 1, 1, 0.18)
                        Icon { anchors.centerIn: parent; name: "more_horiz"; size: 18; color: "white" }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Label {
                        Layout.maximumWidth: card.width - 40 - labelPill.width - 10
                        text: page.modelData.value
                        color: "white"
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 32
                        font.weight: Font.ExtraBold
                    }
                    Rectangle {
                        id: labelPill
                        Layout.alignment: Qt.AlignVCenter
                        width: pillText.implicitWidth + 16
                        height: 22
                        radius: 11
                        color: Qt.rgba(1, 1, 1, 0.2)
                        Label {
                            id: pillText
                            anchors.centerIn: parent
                            text: page.modelData.label
                            color: "white"
                            font.pixelSize: 11
                            font.weight: Font.Bold
                            font.letterSpacing: 0.6
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                RowLayout {
                    spacing: 6
                    Icon { name: "calendar_today"; size: 15; color: Qt.rgba(1, 1, 1, 0.85); Layout.preferredWidth: 15; Layout.preferredHeight: 15 }
                    Label {
                        text: root.validity
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 12
                    }
                }
                Item { Layout.fillHeight: true }
                AbstractButton {
                    id: addFunds
                    objectName: "addFunds"
                    implicitWidth: fundsRow.implicitWidth + 28
                    implicitHeight: 36
                    focusPolicy: page.index === root.focusPage ? Qt.StrongFocus : Qt.NoFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: "Add Funds"
                    onClicked: root.addFunds()
                    background: Rectangle {
                        radius: height / 2
                        color: addFunds.down ? Theme.pillPressed : "white"
                        FocusRing { visible: addFunds.visualFocus; radius: height / 2; border.color: "white" }
                    }
                    contentItem: Item {
                        Row {
                            id: fundsRow
                            anchors.centerIn: parent
                            spacing: 6
                            Icon { anchors.verticalCenter: parent.verticalCenter; name: "add"; size: 18; color: Theme.indigo }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Add Funds"
                                color: Theme.indigo
                                font.pixelSize: 14
                                font.weight: Font.ExtraBold
                            }
                        }
                    }
                }
            }
        }
    }
}
