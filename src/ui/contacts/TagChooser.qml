import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The tag chooser of the contact dialog: "New group…", "No group" while one is chosen, then
// the known tags. Closes with the tag, "" for no group, or without a result when dismissed.
SheetContent {
    id: root
    property var names: []
    property string current: ""

    property int promptId: -1

    implicitWidth: 480
    implicitHeight: Math.min(column.implicitHeight + 36, (Window.height > 0 ? Window.height : 800) * 0.8)
    Accessible.role: Accessible.Dialog
    Accessible.name: "Contact Group"

    // "New group…": the prompt's text, trimmed, becomes the group; nothing typed keeps the chooser open.
    function askNew() { promptId = Sheets.open(Sheets.Sheet.NewGroupPrompt, {}) }
    Connections {
        target: Sheets
        function onFinished(id, result) {
            if (id !== root.promptId)
                return
            root.promptId = -1
            const text = (result === undefined || result === null) ? "" : String(result).trim()
            if (text !== "")
                root.done(text)
        }
    }

    component ChoiceRow: AbstractButton {
        id: choice
        property string glyph
        property color tint: Theme.text
        property bool chosen: false
        Layout.fillWidth: true
        implicitHeight: 48
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.checked: chosen
        Keys.onDownPressed: { const n = nextItemInFocusChain(true); if (n) n.forceActiveFocus(Qt.TabFocusReason) }
        Keys.onUpPressed: { const p = nextItemInFocusChain(false); if (p) p.forceActiveFocus(Qt.BacktabFocusReason) }
        background: Rectangle {
            radius: 12
            color: choice.down ? Theme.line : (choice.hovered || choice.visualFocus ? Theme.inputFill : "transparent")
            FocusRing { visible: choice.visualFocus; radius: 12; gap: 0 }
        }
        contentItem: RowLayout {
            spacing: 12
            Icon { Layout.leftMargin: 10; name: choice.glyph; size: 20; color: choice.chosen ? Theme.indigo : choice.tint }
            Label {
                Layout.fillWidth: true
                text: choice.text
                elide: Text.ElideRight
                color: choice.chosen ? Theme.indigo : choice.tint
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: choice.chosen ? Font.Bold : Font.Medium
            }
            Icon { Layout.rightMargin: 10; visible: choice.chosen; name: "check"; size: 20; color: Theme.indigo }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 36
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 18
            y: 10
            width: parent.width - 36
            spacing: 2

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 10
                implicitWidth: 44
                implicitHeight: 5
                radius: 3
                color: Theme.line
            }
            Label {
                Layout.bottomMargin: 8
                text: "Contact Group"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
            }
            ChoiceRow {
                objectName: "newGroup"
                focus: true
                text: "New group…"
                glyph: "add"
                onClicked: root.askNew()
            }
            ChoiceRow {
                objectName: "noGroup"
                visible: root.current !== ""
                text: "No group"
                glyph: "clear"
                tint: Theme.rose
                onClicked: root.done("")
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                implicitHeight: 1
                color: Theme.line
            }
            Repeater {
                model: root.names
                ChoiceRow {
                    required property string modelData
                    text: modelData
                    glyph: "label"
                    chosen: modelData === root.current
                    onClicked: root.done(modelData)
                }
            }
            Label {
                visible: root.names.length === 0
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                text: "No groups yet — create one above."
                color: Theme.slate
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }
}
