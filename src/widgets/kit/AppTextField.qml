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
    // A wrapped line of the multi-line editor: the area shows exactly `maxLines` of them, so a
    // line scrolled out leaves no sliver at the top.
    readonly property real areaLineHeight: Math.ceil(metrics.height)
    // A label too long for the field wraps on the border, growing upwards into this margin.
    readonly property real labelRise: label !== "" ? Math.max(0, floatMeasure.height - floatMeasure.lineHeightOne) : 0
    implicitWidth: 320
    implicitHeight: (multiLine ? areaLineHeight * maxLines : lineHeight) + 32 + labelRise
    activeFocusOnTab: false

    FontMetrics {
        id: metrics
        font.family: Theme.fontFamily
        font.pixelSize: 16
    }
    // The floated label laid out at the width it may take, to know the margin it needs; never
    // drawn (nor read as a label).
    Item {
        visible: false
        Text {
            id: floatMeasure
            readonly property real lineHeightOne: Math.ceil(floatMetrics.height)
            width: Math.max(0, root.width - 2 * Theme.inputPadding)
            text: root.label
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 12
            Accessible.ignored: true
            FontMetrics { id: floatMetrics; font: floatMeasure.font }
        }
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
        anchors.topMargin: root.labelRise
        radius: Theme.inputRadius
        color: Theme.inputFill
        border.width: root.focused ? Theme.inputFocusedLineWidth : 1
        border.color: root.focused ? Theme.indigo : Theme.line
    }

    Icon {
        id: lead
        x: Theme.inputPadding
        y: root.multiLine ? box.y + Theme.inputPadding : box.y + (box.height - height) / 2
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
        width: Math.min(floatLabel.implicitWidth, floatLabel.width) + 8
        height: floatLabel.height
        color: Theme.inputFill
    }
    Label {
        id: floatLabel
        text: root.label
        x: root.floated ? Theme.inputPadding : input.x
        // On the border its last line is centred on the box's top edge; inside, it keeps to the
        // input's width (two lines at most).
        y: root.floated ? box.y - height + floatMeasure.lineHeightOne / 2
                        : (root.multiLine ? input.y : box.y + (box.height - height) / 2)
        width: root.floated ? floatMeasure.width : input.width
        wrapMode: Text.Wrap
        maximumLineCount: root.floated ? 100 : 2
        elide: Text.ElideRight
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
        y: box.y + Theme.inputPadding
        width: root.width - x - Theme.inputPadding
        height: box.height - 2 * Theme.inputPadding
        focus: true
        sourceComponent: root.multiLine ? area : line
    }
    // The wheel over a multi-line field scrolls it by whole lines; one it cannot use (nothing to
    // scroll, or already at that end) goes on to the page around it.
    MouseArea {
        anchors.fill: input
        enabled: root.multiLine
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => { wheel.accepted = input.item !== null && input.item.scrollByWheel(wheel) }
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
        // A plain clipping box, not a ScrollView or a Flickable: those keep every wheel turn,
        // even one they cannot use. The editor is the loader's focus, so a focus given to the
        // field reaches it.
        Item {
            id: scroller
            clip: true
            property alias text: edit.text
            property real contentY: 0
            readonly property real contentHeight: edit.height
            readonly property real lastY: Math.max(0, contentHeight - height)
            onLastYChanged: if (contentY > lastY) contentY = lastY
            // The editor's own line pitch, so a scroll stops on a line's edge.
            readonly property real pitch: edit.lineCount > 0 ? edit.contentHeight / edit.lineCount : root.areaLineHeight
            function scrollByWheel(wheel) {
                const step = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y
                                                      : Math.round(wheel.angleDelta.y / 120 * 3) * pitch
                const to = Math.max(0, Math.min(lastY, contentY - step))
                if (step === 0 || to === contentY)
                    return false
                contentY = to
                return true
            }
            // The cursor's line stays in view.
            function reveal() {
                const r = edit.cursorRectangle
                if (r.y < contentY)
                    contentY = Math.max(0, Math.floor(r.y / pitch + 0.01) * pitch)
                else if (r.y + r.height > contentY + height)
                    contentY = Math.min(lastY, Math.ceil((r.y + r.height - height) / pitch - 0.01) * pitch)
            }
            ScrollIndicator {
                z: 2
                anchors.right: parent.right
                height: parent.height
                orientation: Qt.Vertical
                active: scroller.lastY > 0
                size: scroller.height / Math.max(1, scroller.contentHeight)
                position: scroller.contentY / Math.max(1, scroller.contentHeight)
            }
            TextArea {
                id: edit
                y: -scroller.contentY
                width: scroller.width
                height: Math.max(scroller.height, implicitHeight)
                onCursorRectangleChanged: if (activeFocus) scroller.reveal()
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
