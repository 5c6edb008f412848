import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Complete your payment": Verify asks the service once per tap; Close (or a tap outside)
// closes. While a verification runs both buttons rest and Verify shows a small spinner.
SheetContent {
    id: root
    Accessible.name: "Complete your payment"
    property string reference

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 48

    PaymentVerifier {
        id: verifier
        reference: root.reference
        onConfirmed: root.done(true)
    }

    component DialogAction: AbstractButton {
        id: action
        property bool filled: false
        property bool spinning: false
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        leftPadding: 20
        rightPadding: 20
        topPadding: 10
        bottomPadding: 10
        opacity: enabled || spinning ? 1 : 0.5
        background: Rectangle {
            radius: 20
            color: action.filled ? (action.down ? Qt.darker(Theme.indigo, 1.1) : Theme.indigo)
                                 : (action.hovered ? Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.08) : "transparent")
            FocusRing { visible: action.visualFocus; radius: 22 }
        }
        contentItem: Item {
            implicitWidth: Math.max(word.implicitWidth, 18)
            implicitHeight: word.implicitHeight
            Label {
                id: word
                anchors.centerIn: parent
                visible: !action.spinning
                text: action.text
                color: action.filled ? "white" : Theme.indigo
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Bold
            }
            ProgressRing {
                anchors.centerIn: parent
                visible: action.spinning
                width: 16
                height: 16
                stroke: 2
                color: "white"
            }
        }
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 12

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "open_in_new"
            size: 40
            color: Theme.indigo
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Complete your payment"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            text: "A secure Paystack checkout opened in a new tab. Once your payment goes through, tap Verify to unlock the add-on."
            color: Theme.slate
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            spacing: 8
            DialogAction {
                objectName: "closeButton"
                text: "Close"
                enabled: !verifier.verifying
                onClicked: root.done(false)
            }
            DialogAction {
                objectName: "verifyButton"
                text: "Verify"
                filled: true
                focus: true
                enabled: !verifier.verifying
                spinning: verifier.verifying
                onClicked: verifier.verify()
            }
        }
    }
}
