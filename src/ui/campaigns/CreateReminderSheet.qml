import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The new reminder sheet: the channel, the number, the message, the time row (opens the shared
// date and time picker) and "Schedule reminder". Escape, a tap outside or a drag down discards it.
SheetContent {
    id: sheet
    cornerRadius: 24

    implicitWidth: 560
    implicitHeight: column.implicitHeight + 36
    Accessible.role: Accessible.Dialog
    Accessible.name: "New reminder"
    Component.onCompleted: toField.forceActiveFocus()
    dragOffset: drag.pull

    // As tall as its content: a drag down only pulls it away, and far enough discards it.
    SheetDrag {
        id: drag
        fraction: 0
        minimum: 0
        maximum: 0
        onCloseRequested: sheet.done(undefined)
    }

    CreateReminderSheetState {
        id: form
        onFinished: sheet.done(true)
    }

    // One segment of the channel choice.
    component Segment: AbstractButton {
        id: seg
        property string value
        property string glyph
        readonly property bool selected: form.channel === value
        Layout.fillWidth: true
        implicitHeight: 44
        checkable: true
        checked: selected
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.RadioButton
        Accessible.name: text
        Accessible.checked: selected
        onClicked: form.channel = value
        background: Rectangle {
            radius: 12
            color: seg.selected ? Qt.rgba(0.388, 0.4, 0.945, 0.14) : "transparent"
            border.width: 1
            border.color: seg.selected ? Theme.indigo : Theme.line
            FocusRing { visible: seg.visualFocus; radius: 12 }
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 6
                Icon { anchors.verticalCenter: parent.verticalCenter; name: seg.glyph; size: 18
                       color: seg.selected ? Theme.indigo : Theme.text }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: seg.text
                    color: seg.selected ? Theme.indigo : Theme.text
                    font.pixelSize: 14
                    font.weight: seg.selected ? Font.Bold : Font.Medium
                }
            }
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            width: 44; height: 5; radius: 3
            color: Theme.line
        }
        Label {
            text: "New reminder"
            color: Theme.text
            font.pixelSize: 18
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
        }

        RowLayout {
            objectName: "channelSegments"
            Layout.fillWidth: true
            spacing: 8
            Segment { objectName: "channelSms"; text: "SMS"; value: "sms"; glyph: "sms"
                      Keys.onRightPressed: channelVoice.forceActiveFocus() }
            Segment { id: channelVoice; objectName: "channelVoice"; text: "Voice"; value: "voice"; glyph: "call"
                      Keys.onRightPressed: channelWhatsapp.forceActiveFocus() }
            Segment { id: channelWhatsapp; objectName: "channelWhatsapp"; text: "WhatsApp"; value: "whatsapp"; glyph: "chat" }
        }

        AppTextField {
            id: toField
            objectName: "reminderTo"
            Layout.fillWidth: true
            label: "Recipient (E.164)"
            icon: "phone"
            keyboardType: Qt.ImhDialableCharactersOnly
            text: form.toNumber
            onTextEdited: (t) => form.toNumber = t
            Label {
                // The hint, shown while the field is empty and focused.
                visible: toField.focused && toField.currentText === ""
                x: 56
                anchors.verticalCenter: parent.verticalCenter
                text: "+1..."
                color: Theme.hint
                font.pixelSize: 16
            }
        }
        AppTextField {
            objectName: "reminderMessage"
            Layout.fillWidth: true
            label: form.messageLabel
            icon: "description"
            maxLines: 3
            text: form.message
            onTextEdited: (t) => form.message = t
        }

        AbstractButton {
            id: timeRow
            objectName: "reminderTime"
            Layout.fillWidth: true
            implicitHeight: 54
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Remind at " + form.timeText + ", Change"
            onClicked: form.pick()
            background: Rectangle {
                radius: 14
                color: timeRow.down ? Theme.inputFill : "transparent"
                border.width: 1
                border.color: Theme.line
                FocusRing { visible: timeRow.visualFocus; radius: 14 }
            }
            contentItem: RowLayout {
                spacing: 10
                Icon { Layout.leftMargin: 14; name: "event"; size: 22; color: Theme.indigo
                       Layout.preferredWidth: 22; Layout.preferredHeight: 22 }
                Label {
                    objectName: "reminderTimeText"
                    Layout.fillWidth: true
                    text: form.timeText
                    color: Theme.text
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Label {
                    Layout.rightMargin: 14
                    text: "Change"
                    color: Theme.indigo
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
            }
        }

        GradientButton {
            objectName: "scheduleReminder"
            Layout.fillWidth: true
            Layout.topMargin: 4
            label: "Schedule reminder"
            icon: "alarm_add"
            loading: form.saving
            onClicked: form.save()
        }
    }
}
