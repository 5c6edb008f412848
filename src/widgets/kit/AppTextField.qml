import QtQuick
import QtQuick.Controls
import Orvinta

// The labelled text input. `text` is the caller's value (bind it); each edit emits
// `textEdited(text)`, Enter on a single-line field emits `submitted()`. `maxLines` sets the height
// (more than 1 wraps and scrolls inside). `keyboardType` is input-method hints (-1: by maxLines).
FocusScope {
    id: root
    property string text
    property string label
    property string icon: "description"
    property int maxLines: 1
    property int keyboardType: -1
    readonly property bool multiLine: maxLines > 1
    readonly property int effectiveKeyboardType: keyboardType >= 0 ? keyboardType : (multiLine ? Qt.ImhMultiLine : Qt.ImhNone)
    readonly property bool focused: root.activeFocus
    readonly property string currentText: input.item ? input.item.text : ""
    readonly property bool floated: focused || currentText.length > 0
    signal textEdited(string text)
    signal submitted()

    readonly property real lineHeight: Math.ceil(metrics.height * 1.25)
    implicitWidth: 320
    implicitHeight: (multiLine ? lineHeight * maxLines : lineHeight) + 32
    activeFocusOnTab: false

    FontMetrics {
        id: metrics
        font.family: Theme.fontFamily
        font.pixelSize: 16
    }

    SoftShadow {
        anchors.fill: box
        anchors.margins: -extent
        radius: Theme.inputRadius
        blur: 18
        offsetY: 0
        color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.22)
        opacity: root.focused ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        id: box
        anchors.fill: parent
        radius: Theme.inputRadius
        color: Theme.inputFill
        border.width: root.focused ? Theme.inputFocusedLineWidth : 1
        border.color: root.focused ? Theme.indigo : Theme.line
    }

    Icon {
        id: lead
        x: Theme.inputPadding
        y: root.multiLine ? Theme.inputPadding : (root.height - height) / 2
        name: root.icon
        size: 22
        color: root.focused ? Theme.indigo : Theme.inputPrefixIcon
        scale: root.focused ? 1.08 : 1.0
        Behavior on color { ColorAnimation { duration: 180 } }
        Behavior on scale { NumberAnimation { duration: 180 } }
    }

    // The floating label: inside the field while empty and unfocused, on the border otherwise.
    Rectangle {
        id: labelPatch
        visible: root.floated && root.label !== ""
        x: floatLabel.x - 4
        y: floatLabel.y
        width: floatLabel.implicitWidth + 8
        height: floatLabel.implicitHeight
        color: Theme.inputFill
    }
    Label {
        id: floatLabel
        text: root.label
        x: root.floated ? Theme.inputPadding : input.x
        y: root.floated ? -implicitHeight / 2 : (root.multiLine ? Theme.inputPadding : (root.height - implicitHeight) / 2)
        color: root.focused ? Theme.indigo : Theme.inputLabel
        font.family: Theme.fontFamily
        font.pixelSize: root.floated ? 12 : 15
        Behavior on y { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Accessible.ignored: true
    }

    Loader {
        id: input
        x: lead.x + lead.width + 12
        y: Theme.inputPadding
        width: root.width - x - Theme.inputPadding
        height: root.height - 2 * Theme.inputPadding
        focus: true
        sourceComponent: root.multiLine ? area : line
    }

    Component {
        id: line
        TextField {
            text: root.text
            padding: 0
            topPadding: 0
            bottomPadding: 0
            background: null
            verticalAlignment: TextInput.AlignVCenter
            inputMethodHints: root.effectiveKeyboardType
            selectByMouse: true
            activeFocusOnTab: true
            focus: true
            color: Theme.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
            font.letterSpacing: 0.1
            cursorDelegate: cursor
            Accessible.name: root.label
            onTextEdited: root.textEdited(text)
            onAccepted: root.submitted()
        }
    }
    Component {
        id: area
        ScrollView {
            id: scroller
            clip: true
            property alias text: edit.text
            TextArea {
                id: edit
                text: root.text
                padding: 0
                topPadding: 0
                bottomPadding: 0
                leftPadding: 0
                rightPadding: 0
                background: null
                wrapMode: TextEdit.Wrap
                inputMethodHints: root.effectiveKeyboardType
                selectByMouse: true
                activeFocusOnTab: true
                focus: true
                color: Theme.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Medium
                font.letterSpacing: 0.1
                cursorDelegate: cursor
                Accessible.name: root.label
                onTextChanged: if (activeFocus && text !== root.text) root.textEdited(text)
                // Tab moves on, as in every other field, instead of typing a tab character.
                Keys.onTabPressed: (event) => { event.accepted = true; edit.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
                Keys.onBacktabPressed: (event) => { event.accepted = true; edit.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason) }
            }
        }
    }
    Component {
        id: cursor
        TextCursor {
            color: Theme.indigo
            visible: parent && parent.cursorVisible
        }
    }
}
