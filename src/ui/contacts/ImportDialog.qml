import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The paste import, as "Import from phone book" or "Import CSV": closes with the pasted text
// (or `form`, when it holds a long paste) for "Import", without a result for the close button
// and "Cancel".
SheetContent {
    id: root
    property string title: "Import from phone book"
    property string subtitle: "Paste numbers from your phone book"
    property string hint: "Paste numbers (or \"Name, +123…\") — one per line."
    property string icon: "phone"
    // Takes a paste too long for the text area, or refuses one too large to import.
    property QtObject form: null
    readonly property bool held: !!form && form.held

    function pasteInto(selection) {
        return !!form && form.paste(paste.text, paste.selectionStart, paste.selectionEnd, selection)
    }

    implicitWidth: 380
    // The dialog frame is this wide, less where the window is narrower.
    dialogWidth: 380
    implicitHeight: column.implicitHeight + 40
    Accessible.role: Accessible.Dialog
    Accessible.name: title
    // The text area sits in a scroll view, which does not pass the scope's focus on.
    Component.onCompleted: paste.forceActiveFocus()

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 14

        DialogTitle {
            Layout.fillWidth: true
            icon: root.icon
            title: root.title
            subtitle: root.subtitle
            onCloseTapped: root.done(undefined)
        }
        Label {
            Layout.fillWidth: true
            text: root.hint
            wrapMode: Text.Wrap
            color: Theme.slate
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Math.ceil(paste.font.pixelSize * 1.45) * 6 + 24
            radius: 14
            color: Theme.inputFill
            border.width: paste.activeFocus ? 1.5 : 1
            border.color: paste.activeFocus ? Theme.indigo : Theme.line
            ScrollView {
                anchors.fill: parent
                anchors.margins: 12
                TextArea {
                    id: paste
                    objectName: "pasteText"
                    focus: true
                    placeholderText: "Jane Doe, +15551234567\n+447700900123"
                    placeholderTextColor: Theme.inputLabel
                    wrapMode: TextEdit.NoWrap
                    background: null
                    padding: 0
                    selectByMouse: true
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    Accessible.name: "Contacts to import"
                    readOnly: root.held
                    Keys.onPressed: (event) => { if (event.matches(StandardKey.Paste)) event.accepted = root.pasteInto(false) }
                    Keys.onTabPressed: { const n = paste.nextItemInFocusChain(true); if (n) n.forceActiveFocus(Qt.TabFocusReason) }
                    Keys.onBacktabPressed: { const p = paste.nextItemInFocusChain(false); if (p) p.forceActiveFocus(Qt.BacktabFocusReason) }
                    // A held paste shows its first lines.
                    Binding on text { when: root.held; value: root.form ? root.form.preview : "" }
                    // The middle button pastes the selection: a long one is held as well.
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.MiddleButton
                        onPressed: (mouse) => { mouse.accepted = root.pasteInto(true) }
                    }
                }
            }
        }
        Label {
            objectName: "pasteNote"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.form ? root.form.note : ""
            wrapMode: Text.Wrap
            color: root.form && root.form.refused ? Theme.rose : Theme.slate
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            OutlineButton {
                objectName: "importCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Cancel"
                onClicked: root.done(undefined)
            }
            GradientButton {
                objectName: "importGo"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                label: "Import"
                icon: root.icon
                onClicked: root.done(root.held ? root.form : paste.text)
            }
        }
    }
}
