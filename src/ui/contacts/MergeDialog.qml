import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Merge duplicates": closes with true for "Merge", without a result for "Cancel".
SheetContent {
    id: root
    property string question: ""

    implicitWidth: 380
    // The dialog frame is this wide, less where the window is narrower.
    dialogWidth: 380
    implicitHeight: column.implicitHeight + 48
    Accessible.role: Accessible.Dialog
    Accessible.name: "Merge duplicates"

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 14
        Label {
            text: "Merge duplicates"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 19
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            objectName: "mergeQuestion"
            Layout.fillWidth: true
            text: root.question
            wrapMode: Text.Wrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            DialogTextButton { objectName: "mergeCancel"; label: "Cancel"; focus: true; onClicked: root.done(undefined) }
            DialogTextButton { objectName: "mergeGo"; label: "Merge"; filled: true; onClicked: root.done(true) }
        }
    }
}
