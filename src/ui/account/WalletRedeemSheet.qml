import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Redeem code": the code field over the wallet's kept code, and the redeem button. The button
// or Enter closes the sheet with true; the wallet then redeems.
SheetContent {
    id: root
    Accessible.name: "Redeem code"
    property QtObject screen: null

    implicitWidth: 560
    implicitHeight: column.implicitHeight + 36

    ColumnLayout {
        id: column
        x: 20
        y: 12
        width: root.width - 40
        spacing: 16

        WalletSheetTitle { Layout.fillWidth: true; title: "Redeem code" }

        AppTextField {
            id: field
            objectName: "codeField"
            Layout.fillWidth: true
            focus: true
            icon: "redeem"
            label: "Enter your code, e.g. WELCOME500"
            // Asks a soft keyboard for capitals; the typed text is kept as it is.
            keyboardType: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
            text: root.screen ? root.screen.code : ""
            onTextEdited: (text) => { if (root.screen) root.screen.code = text }
            onSubmitted: root.done(true)
            Accessible.name: "Promo code"
        }

        GradientButton {
            objectName: "redeemButton"
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            icon: "check_circle"
            label: "Redeem code"
            onClicked: root.done(true)
        }
    }

    Component.onCompleted: field.forceActiveFocus()
}
