import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "New group": closes with the text as typed for "Add", without a result for "Cancel".
SheetContent {
    id: root
    property string typed: ""

    implicitWidth: 380
    // The dialog frame is this wide, less where the window is narrower.
    dialogWidth: 380
    implicitHeight: column.implicitHeight + 48
    Accessible.role: Accessible.Dialog
    Accessible.name: "New group"

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16
        Label {
            text: "New group"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 19
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        AppTextField {
            objectName: "groupName"
            Layout.fillWidth: true
            focus: true
            label: "Group name"
            icon: "label"
            onTextEdited: (t) => root.typed = t
            onSubmitted: root.done(root.typed)
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            DialogTextButton { objectName: "promptCancel"; label: "Cancel"; onClicked: root.done(undefined) }
            DialogTextButton { objectName: "promptAdd"; label: "Add"; filled: true; onClicked: root.done(root.typed) }
        }
    }
}
