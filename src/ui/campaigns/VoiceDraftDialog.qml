import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Draft with AI": what the call should say. Closes with the trimmed text, or nothing.
SheetContent {
    id: root
    objectName: "voiceDraftDialog"
    Accessible.name: "Draft with AI"
    implicitWidth: 440
    implicitHeight: column.implicitHeight + 44
    property string prompt: ""

    ColumnLayout {
        id: column
        x: 22
        y: 22
        width: root.width - 44
        spacing: 14
        RowLayout {
            spacing: 10
            Icon { name: "auto_awesome"; size: 22; color: Theme.violet }
            Label { text: "Draft with AI"; color: Theme.text; font.pixelSize: 18; font.weight: Font.ExtraBold }
        }
        AppTextField {
            id: field
            objectName: "draftPrompt"
            Layout.fillWidth: true
            label: "What should the call say?"
            icon: "auto_awesome"
            maxLines: 3
            focus: true
            text: root.prompt
            onTextEdited: (t) => root.prompt = t
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            TextButton {
                objectName: "draftCancel"
                text: "Cancel"
                onClicked: root.done(undefined)
            }
            TextButton {
                objectName: "draftGenerate"
                text: "Generate"
                filled: true
                onClicked: root.done(root.prompt.trim())
            }
        }
    }
}
