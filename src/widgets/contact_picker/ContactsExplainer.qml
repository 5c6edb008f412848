import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// Asked before the address book is read: "Continue" answers true, "Not now" false; dismissing
// the sheet answers nothing, which counts as no.
SheetContent {
    id: sheet
    Accessible.name: "Import from your contacts"
    implicitWidth: 480
    implicitHeight: column.implicitHeight + 40

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        anchors.topMargin: 10
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 44; height: 5; radius: 3
            color: Theme.line
        }
        IconChip {
            Layout.alignment: Qt.AlignHCenter
            icon: "contacts"
            size: 56
            radius: 18
            iconSize: 28
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Import from your contacts"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.ExtraBold
            color: Theme.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Orvinta reads contacts only on this device so you can quickly pick recipients. Your address book is never uploaded to our servers."
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.slate
        }
        GradientButton {
            objectName: "explainerContinue"
            Layout.fillWidth: true
            focus: true
            label: "Continue"
            icon: "check"
            onClicked: sheet.done(true)
        }
        TextButton {
            objectName: "explainerNotNow"
            Layout.alignment: Qt.AlignHCenter
            text: "Not now"
            onClicked: sheet.done(false)
        }
    }
}
