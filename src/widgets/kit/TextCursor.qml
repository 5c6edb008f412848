import QtQuick
import QtQuick.Controls.Material

// The text cursor of the fields: 2 px in the accent colour while the field has focus, is editable
// and holds no selection. It blinks for a few seconds after each focus, edit or move, then stays
// lit, as desktop carets do: each blink redraws the whole window, which with a software renderer
// costs more than a cursor nobody is typing at is worth.
Rectangle {
    id: cursor
    readonly property Item field: parent
    // Blinks (each one off, then on) after a wake before the cursor stays lit: 5 s at the usual
    // flash time of 1 s.
    property int blinks: 5
    property int halvesLeft: 2 * blinks

    color: field ? field.Material.accentColor : "transparent"
    width: 2
    visible: field !== null && field.activeFocus && !field.readOnly && field.selectionStart === field.selectionEnd

    function wake() {
        opacity = 1
        halvesLeft = 2 * blinks
        blink.restart()
    }
    onVisibleChanged: wake()
    Connections {
        target: cursor.field
        // The field is a TextInput or a TextEdit; loaded alone, the cursor has a plain parent.
        ignoreUnknownSignals: true
        function onCursorPositionChanged() { cursor.wake() }
        function onTextChanged() { cursor.wake() }
    }
    Timer {
        id: blink
        interval: Qt.styleHints.cursorFlashTime / 2
        repeat: true
        running: cursor.visible && cursor.halvesLeft > 0 && interval > 0
        onTriggered: {
            cursor.halvesLeft -= 1
            cursor.opacity = cursor.halvesLeft % 2 === 1 ? 0 : 1
        }
    }
}
