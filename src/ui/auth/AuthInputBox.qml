import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The sign-in input box: a rounded, bordered box holding a leading icon (or a leading item),
// a borderless field and, for a password, an eye button.
Rectangle {
    id: box
    property alias text: input.text
    property alias field: input
    property string fieldName: ""
    property string placeholderText: ""
    property string iconName: ""
    property string accessibleName: placeholderText
    property bool password: false
    property bool obscured: true
    // The reset screen shows the open eye while hidden; sign-in and registration the reverse.
    property bool eyeShowsState: false
    property int inputMethodHints: Qt.ImhNone
    property int maximumLength: 32767
    property real fontSize: 15
    property real letterSpacing: 0
    property int horizontalAlignment: TextInput.AlignLeft
    property Component leading: null
    // Where typing goes once the page has settled.
    property bool startFocus: false
    // Enter moves here when set; otherwise `accepted` is emitted.
    property Item nextField: null
    property alias eyeButton: eye
    // Tab order overrides, where a form puts its show-password buttons after its fields.
    property Item tabTo: null
    property Item backtabTo: null
    property Item eyeTabTo: null
    property Item eyeBacktabTo: null
    signal accepted()
    signal toggleObscure()

    Layout.fillWidth: true
    implicitHeight: 54
    radius: 15
    color: Theme.inputFill
    border.width: 1
    border.color: Theme.line

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        spacing: 10

        AuthIcon {
            visible: box.leading === null && box.iconName !== ""
            name: box.iconName
            size: 21
            color: Theme.indigo
        }
        Loader {
            active: box.leading !== null
            visible: active
            sourceComponent: box.leading
        }
        TextField {
            id: input
            objectName: box.fieldName
            Layout.fillWidth: true
            Layout.rightMargin: box.password ? 0 : 10
            background: null
            Layout.fillHeight: true
            leftPadding: 0
            rightPadding: 0
            topPadding: 0
            bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            focus: box.startFocus
            KeyNavigation.tab: box.tabTo
            KeyNavigation.backtab: box.backtabTo
            // The style hides a centred hint on focus: a centred field draws its own below.
            placeholderText: box.horizontalAlignment === TextInput.AlignHCenter ? "" : box.placeholderText
            placeholderTextColor: Theme.slate
            color: Theme.text
            font.pixelSize: Math.round(box.fontSize)
            font.weight: Font.Medium
            font.letterSpacing: box.letterSpacing
            horizontalAlignment: box.horizontalAlignment
            echoMode: box.password && box.obscured ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            inputMethodHints: box.inputMethodHints | (box.password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase : 0)
            maximumLength: box.maximumLength
            selectByMouse: true
            cursorDelegate: TextCursor {}
            Accessible.name: box.accessibleName
            // Qt withholds the name of a field it reports as a password edit, and gives it the hint
            // as its description when the tree comes on: the label goes there instead.
            Accessible.description: box.password ? box.accessibleName : input.placeholderText
            Accessible.onDescriptionChanged: if (box.password && Accessible.description !== box.accessibleName) Accessible.description = box.accessibleName
            // Assistive technologies read a field's `textDocument` before its `text`: this one
            // holds what the field draws, so an obscured password gives out only its mask.
            readonly property var textDocument: box.password ? drawn.textDocument : undefined
            TextEdit { id: drawn; visible: false; text: box.password ? input.displayText : ""; textFormat: TextEdit.PlainText; Accessible.ignored: true }
            onAccepted: {
                if (box.nextField)
                    box.nextField.forceActiveFocus(Qt.TabFocusReason)
                else
                    box.accepted()
            }
            Label {
                objectName: box.fieldName + "Hint"
                anchors.fill: parent
                visible: box.horizontalAlignment === TextInput.AlignHCenter && input.length === 0
                         && input.preeditText === ""
                text: box.placeholderText
                color: Theme.slate
                font.pixelSize: 16
                font.weight: Font.Normal
                font.letterSpacing: 0
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        ToolButton {
            id: eye
            objectName: box.fieldName + "Eye"
            KeyNavigation.tab: box.eyeTabTo
            KeyNavigation.backtab: box.eyeBacktabTo
            visible: box.password
            Layout.rightMargin: 4
            focusPolicy: Qt.TabFocus
            Accessible.name: box.obscured ? "Show password" : "Hide password"
            font.capitalization: Font.MixedCase
            onClicked: box.toggleObscure()
            contentItem: Item {
                implicitWidth: 22
                implicitHeight: 22
                AuthIcon {
                    anchors.centerIn: parent
                    size: 21
                    color: Theme.slate
                    name: (box.obscured !== box.eyeShowsState) ? "visibility_off" : "visibility"
                }
            }
        }
    }
}
