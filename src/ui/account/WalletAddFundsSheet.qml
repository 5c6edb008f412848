import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Add Funds": four presets in dollars and the pay button in the user's currency. Closes with
// the chosen amount in minor units; the wallet then starts the card checkout.
SheetContent {
    id: root
    Accessible.name: "Add Funds"
    // Every opening starts on the caller's default.
    property int amount: 1000
    readonly property var presets: [500, 1000, 2000, 5000]

    implicitWidth: 560
    implicitHeight: column.implicitHeight + 36

    // One preset: the chosen one on the brand gradient, the others plain with a border.
    component AmountChip: AbstractButton {
        id: chip
        property int amountMinor
        property bool selected: false
        implicitWidth: 92
        implicitHeight: 46
        focusPolicy: Qt.StrongFocus
        text: "$" + Math.floor(amountMinor / 100)
        Accessible.role: Accessible.RadioButton
        Accessible.name: text
        Accessible.checked: selected
        background: Item {
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: Theme.card
                border.width: 1.5
                border.color: Theme.line
            }
            GradientBox {
                anchors.fill: parent
                radius: 14
                colors: Theme.brandColors
                opacity: chip.selected ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
            }
            FocusRing { visible: chip.visualFocus; radius: 16 }
        }
        contentItem: Label {
            text: chip.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: chip.selected ? "white" : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            Behavior on color { ColorAnimation { duration: 180 } }
        }
    }

    ColumnLayout {
        id: column
        x: 20
        y: 12
        width: root.width - 40
        spacing: 16

        WalletSheetTitle { Layout.fillWidth: true; title: "Add Funds" }

        Flow {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: root.presets
                AmountChip {
                    required property int modelData
                    objectName: "preset" + modelData
                    amountMinor: modelData
                    selected: root.amount === modelData
                    focus: modelData === 1000
                    onClicked: root.amount = modelData
                }
            }
        }

        GradientButton {
            id: pay
            objectName: "payButton"
            Layout.fillWidth: true
            icon: "credit_card"
            label: "Pay " + Session.money(root.amount) + " with card"
            onClicked: root.done(root.amount)
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 4
            spacing: 6
            Icon { anchors.verticalCenter: parent.verticalCenter; name: "lock"; size: 14; color: Theme.slate }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Card checkout via Paystack \u00B7 credited after payment"
                color: Theme.slate
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
