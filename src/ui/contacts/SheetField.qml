import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// A field box of the contact dialog: an outlined box with an icon, a bold label (a required
// one ends in " *", the mark in rose) and the text input with a grey hint. `edited(text)` follows each edit.
FocusScope {
    id: box
    property string label
    property bool required: false
    property string hint
    property string icon: "person"
    property string text
    property bool multiLine: false
    property bool readOnly: false
    property int inputHints: Qt.ImhNone
    readonly property Item input: multiLine ? area : line
    // The label as read: "Full Name *" for a required field.
    readonly property string title: required ? label + " *" : label
    signal edited(string text)
    signal submitted()

    implicitWidth: 340
    implicitHeight: column.implicitHeight + 24

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: box.readOnly ? Qt.rgba(0.39, 0.45, 0.55, 0.06) : Theme.inputFill
        border.width: box.activeFocus ? 1.5 : 1
        border.color: box.activeFocus ? Theme.indigo : Theme.line
    }

    ColumnLayout {
        id: column
        x: 14
        y: 12
        width: parent.width - 28
        spacing: 6
        RowLayout {
            spacing: 8
            Icon { name: box.icon; size: 18; color: box.activeFocus ? Theme.indigo : Theme.slate }
            // The required mark belongs to the label: one text, its " *" in rose.
            Label {
                objectName: "fieldLabel"
                text: box.required ? box.label + " <font color=\"" + Theme.rose + "\">*</font>" : box.label
                textFormat: Text.StyledText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Bold
                Accessible.name: box.title
            }
        }
        TextField {
            id: line
            visible: !box.multiLine
            Layout.fillWidth: true
            focus: !box.multiLine
            text: box.text
            placeholderText: box.hint
            placeholderTextColor: Theme.inputLabel
            readOnly: box.readOnly
            inputMethodHints: box.inputHints
            background: null
            padding: 0
            topPadding: 2
            bottomPadding: 2
            selectByMouse: true
            color: box.readOnly ? Theme.slate : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            Accessible.name: box.title
            onTextEdited: box.edited(text)
            onAccepted: box.submitted()
        }
        TextArea {
            id: area
            visible: box.multiLine
            Layout.fillWidth: true
            Layout.preferredHeight: Math.ceil(font.pixelSize * 1.4) * 2 + 4
            focus: box.multiLine
            text: box.text
            placeholderText: box.hint
            placeholderTextColor: Theme.inputLabel
            wrapMode: TextEdit.Wrap
            background: null
            padding: 0
            topPadding: 2
            bottomPadding: 2
            selectByMouse: true
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            Accessible.name: box.title
            // Tab leaves the notes rather than typing a tab character.
            Keys.onTabPressed: { const n = area.nextItemInFocusChain(true); if (n) n.forceActiveFocus(Qt.TabFocusReason) }
            Keys.onBacktabPressed: { const p = area.nextItemInFocusChain(false); if (p) p.forceActiveFocus(Qt.BacktabFocusReason) }
            onTextChanged: if (activeFocus && text !== box.text) box.edited(text)
        }
    }
}
