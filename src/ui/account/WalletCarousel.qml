import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The wallet's balance carousel on the shared pager: four brand-gradient cards, one mask flag
// for all of them (forgotten when the wallet goes), "Add Funds" and "Redeem" on every card.
BalancePager {
    id: root
    property bool hidden: false
    signal addFunds()
    signal redeem()
    pageHeight: 200

    // A white pill on the card.
    component CardButton: AbstractButton {
        id: pill
        property string glyph
        property bool current: false
        implicitWidth: pillRow.implicitWidth + 28
        implicitHeight: 36
        focusPolicy: current ? Qt.StrongFocus : Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        background: Rectangle {
            radius: height / 2
            color: pill.down ? Theme.pillPressed : "white"
            FocusRing { visible: pill.visualFocus; radius: height / 2; border.color: "white" }
        }
        contentItem: Item {
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 6
                Icon { anchors.verticalCenter: parent.verticalCenter; name: pill.glyph; size: 18; color: Theme.indigo }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pill.text
                    color: Theme.indigo
                    font.pixelSize: 14
                    font.weight: Font.ExtraBold
                }
            }
        }
    }

    delegate: Item {
        id: page
        required property var modelData
        required property int index
        // Its controls take the focus (the page in view, once the focus has followed it there).
        readonly property bool current: index === root.focusPage
        width: ListView.view ? ListView.view.width : 0
        height: ListView.view ? ListView.view.height : 0
        Accessible.role: Accessible.PageTab
        Accessible.name: modelData.label + " " + (root.hidden ? "hidden" : modelData.value)

        GradientBox {
            id: card
            anchors.fill: parent
            anchors.margins: 2
            radius: 24
            colors: Theme.brandColors
            clip: true

            Icon { name: "account_balance_wallet"; size: 140; color: Qt.rgba(1, 1, 1, 0.08)
                   x: parent.width - 130; y: parent.height - 120 }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: page.modelData.label
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        font.letterSpacing: 0.8
                    }
                    Rectangle {
                        width: 30; height: 30; radius: 15
                        color: Qt.rgba(1, 1, 1, 0.18)
                        Icon { anchors.centerIn: parent; name: "more_horiz"; size: 18; color: "white" }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        objectName: "balanceValue"
                        Layout.maximumWidth: card.width - 40 - eye.width - 8
                        text: root.hidden ? "\u2022\u2022\u2022\u2022\u2022\u2022" : page.modelData.value
                        color: "white"
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 34
                        font.weight: Font.ExtraBold
                    }
                    AbstractButton {
                        id: eye
                        objectName: "maskButton"
                        implicitWidth: 34
                        implicitHeight: 34
                        focusPolicy: page.current ? Qt.StrongFocus : Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: root.hidden ? "Show balances" : "Hide balances"
                        onClicked: root.hidden = !root.hidden
                        background: Rectangle {
                            radius: 17
                            color: eye.hovered ? Qt.rgba(1, 1, 1, 0.18) : "transparent"
                            FocusRing { visible: eye.visualFocus; radius: 19; border.color: "white" }
                        }
                        contentItem: Item {
                            Icon { anchors.centerIn: parent; name: root.hidden ? "visibility_off" : "visibility"; size: 20; color: "white" }
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                Item { Layout.fillHeight: true }
                RowLayout {
                    spacing: 10
                    CardButton {
                        objectName: "cardAddFunds"
                        text: "Add Funds"
                        glyph: "add"
                        current: page.current
                        onClicked: root.addFunds()
                    }
                    CardButton {
                        objectName: "cardRedeem"
                        text: "Redeem"
                        glyph: "redeem"
                        current: page.current
                        onClicked: root.redeem()
                    }
                }
            }
        }
    }
}
