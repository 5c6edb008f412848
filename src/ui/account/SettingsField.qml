import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The settings page's single-line field: filled, no outline, 12 px corners, dense; the label
// above the text, an optional hint and prefix. `text` is the caller's value; each edit emits
// `edited(text)`, Enter emits `submitted()`.
FocusScope {
    id: root
    property string text
    property string label
    property string hint
    property string prefix
    property bool obscured: false
    property int inputMethodHints: Qt.ImhNone
    property int maximumLength: 32767
    property string fieldName: ""
    readonly property alias input: field
    signal edited(string text)
    signal submitted()

    implicitWidth: 280
    implicitHeight: 58

    Rectangle {
        anchors.fill: parent
        radius: 12
        // Filled: on the white cards of the light theme the plain input fill would not show.
        color: Theme.fieldFill
        border.width: field.activeFocus ? 1.5 : 0
        border.color: Theme.indigo
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 8
        anchors.bottomMargin: 6
        spacing: 0

        Label {
            text: root.label
            color: field.activeFocus ? Theme.indigo : Theme.inputLabel
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            Label {
                visible: root.prefix !== ""
                text: root.prefix
                color: Theme.onSurfaceVariant
                font.family: Theme.fontFamily
                font.pixelSize: 15
                Accessible.ignored: true
            }
            TextField {
                id: field
                objectName: root.fieldName
                Layout.fillWidth: true
                Layout.fillHeight: true
                focus: true
                text: root.text
                background: null
                padding: 0
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                placeholderText: root.hint
                placeholderTextColor: Theme.slate
                color: Theme.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                echoMode: root.obscured ? TextInput.Password : TextInput.Normal
                passwordCharacter: "\u2022"
                inputMethodHints: root.inputMethodHints
                                  | (root.obscured ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase : 0)
                maximumLength: root.maximumLength
                selectByMouse: true
                cursorDelegate: TextCursor {}
                activeFocusOnTab: true
                Accessible.name: root.label
                // Qt withholds the name of a field it reports as a password edit, and gives it the
                // hint as its description when the tree comes on: the label goes there instead.
                Accessible.description: root.obscured ? root.label : field.placeholderText
                Accessible.onDescriptionChanged: if (root.obscured && Accessible.description !== root.label) Accessible.description = root.label
                // Assistive technologies read a field's `textDocument` before its `text`: this
                // one holds what the field draws, so an obscured password gives out only its mask.
                readonly property var textDocument: root.obscured ? drawn.textDocument : undefined
                TextEdit { id: drawn; visible: false; text: root.obscured ? field.displayText : ""; textFormat: TextEdit.PlainText; Accessible.ignored: true }
                onTextEdited: root.edited(text)
                onAccepted: root.submitted()
            }
        }
    }
}
