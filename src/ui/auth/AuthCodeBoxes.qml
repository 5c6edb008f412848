import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The six-box code entry: six digit boxes with a transparent field laid over them. The owner
// filters what is typed or pasted (digits only, at most six) and hands the result back in `code`.
FocusScope {
    id: entry
    property string code: ""
    property int length: 6
    property string fieldName: ""
    property string accessibleName: "Verification code"
    property alias field: input
    // Enter moves here when set; otherwise `accepted` is emitted.
    property Item nextField: null
    signal codeEdited(string text)
    signal accepted()

    Layout.fillWidth: true
    implicitHeight: 58

    // The owner's value wins: a filtered text is written back into the field.
    onCodeChanged: if (input.text !== code) input.text = code

    Row {
        id: boxes
        anchors.fill: parent
        spacing: 8
        Repeater {
            model: entry.length
            Rectangle {
                readonly property bool active: input.activeFocus && entry.code.length < entry.length
                                               && index === entry.code.length
                width: (boxes.width - boxes.spacing * (entry.length - 1)) / entry.length
                height: 58
                radius: 14
                color: Theme.inputFill
                border.width: active ? 2 : 1.3
                border.color: active ? Theme.indigo : Theme.line
                SoftShadow {
                    // The glow of the active box: indigo at 18 %, blur 12, 4 pixels down.
                    visible: parent.active
                    z: -1
                    anchors.fill: parent
                    anchors.margins: -extent
                    radius: 14
                    blur: 12
                    offsetY: 4
                    color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.18)
                }
                Text {
                    anchors.centerIn: parent
                    text: index < entry.code.length ? entry.code.charAt(index) : ""
                    color: Theme.text
                    font.pixelSize: 24
                    font.weight: Font.ExtraBold
                }
            }
        }
    }

    TextField {
        id: input
        objectName: entry.fieldName
        anchors.fill: parent
        opacity: 0
        focus: true
        background: null
        cursorVisible: false
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        Accessible.name: entry.accessibleName
        onTextChanged: {
            if (text === entry.code)
                return
            entry.codeEdited(text)
            if (text !== entry.code)
                text = entry.code
        }
        onAccepted: {
            if (entry.nextField)
                entry.nextField.forceActiveFocus(Qt.TabFocusReason)
            else
                entry.accepted()
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: input.forceActiveFocus()
    }

    Component.onCompleted: input.text = code
}
