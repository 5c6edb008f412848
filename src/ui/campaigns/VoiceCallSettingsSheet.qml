import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Call Settings": the caller ID (a tap goes to verify it), "Record this call", the fixed
// protections of every call, and "Done".
SheetContent {
    id: root
    Accessible.name: "Call Settings"
    cornerRadius: 22
    objectName: "voiceCallSettingsSheet"
    property VoiceScheduleState composer: null
    property string callerId: ""
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 36

    component InfoRow: RowLayout {
        property string iconName
        property string title
        property string description
        property string value
        Layout.fillWidth: true
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: title + ": " + value + ". " + description
        Icon { name: parent.iconName; size: 22; color: Theme.indigo }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Label { Layout.fillWidth: true; text: parent.parent.title; color: Theme.text; font.pixelSize: 14; font.weight: Font.Bold; elide: Text.ElideRight }
            Label { Layout.fillWidth: true; text: parent.parent.description; color: Theme.onSurfaceVariant; font.pixelSize: 12; wrapMode: Text.Wrap }
        }
        Label { text: parent.value; color: Theme.indigo; font.pixelSize: 13; font.weight: Font.Bold }
    }

    ColumnLayout {
        id: column
        x: 20
        y: 12
        width: root.width - 40
        spacing: 10
        VoiceSheetHead { title: "Call Settings" }

        // The caller ID.
        AbstractButton {
            id: caller
            objectName: "callerIdRow"
            Layout.fillWidth: true
            implicitHeight: callerRow.implicitHeight + 24
            focus: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Caller ID. " + (root.callerId !== "" ? root.callerId : "Tap to verify your number as caller ID")
            onClicked: {
                root.done(undefined)
                if (root.composer) root.composer.goSettings()
            }
            background: Rectangle {
                radius: 14
                color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, caller.down ? 0.16 : 0.08)
                FocusRing { visible: caller.visualFocus; radius: 14 }
            }
            contentItem: Item {
                RowLayout {
                    id: callerRow
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 10
                    spacing: 12
                    Icon { name: "badge"; size: 24; color: Theme.indigo }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Label { text: "Caller ID"; color: Theme.text; font.pixelSize: 14; font.weight: Font.Bold }
                        Label {
                            objectName: "callerIdValue"
                            Layout.fillWidth: true
                            text: root.callerId !== "" ? root.callerId : "Tap to verify your number as caller ID"
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 12
                            elide: Text.ElideRight
                        }
                    }
                    Icon { visible: root.callerId !== ""; name: "verified"; size: 20; color: Theme.green }
                    Icon { name: "chevron_right"; size: 20; color: Theme.onSurfaceVariant }
                }
            }
        }

        // Record this call.
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Icon { name: "fiber_manual_record"; size: 22; color: Theme.red }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Label { Layout.fillWidth: true; text: "Record this call"; color: Theme.text; font.pixelSize: 14; font.weight: Font.Bold; elide: Text.ElideRight }
                Label { Layout.fillWidth: true; text: "Save an audio recording (paid plans)"; color: Theme.onSurfaceVariant; font.pixelSize: 12; wrapMode: Text.Wrap }
            }
            Switch {
                objectName: "recordSwitch"
                checked: root.composer ? root.composer.record : false
                onToggled: if (root.composer) root.composer.record = checked
                Accessible.name: "Record this call"
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
        Label { text: "Active protections"; color: Theme.onSurfaceVariant; font.pixelSize: 12; font.weight: Font.Bold }
        InfoRow { iconName: "timer"; title: "Max call length"; value: "60 sec"; description: "Calls auto-end at 1 minute to cap cost" }
        InfoRow { iconName: "notifications_off"; title: "Ring timeout"; value: "40 sec"; description: "Unanswered calls stop ringing" }
        InfoRow { iconName: "mail"; title: "Voicemail"; value: "Message plays"; description: "Your message is left on voicemail" }
        InfoRow {
            iconName: "public"
            title: "Timezone"
            value: root.composer ? root.composer.timezone : "Local"
            description: "Auto-detected for scheduling"
        }

        GradientButton {
            objectName: "callSettingsDone"
            Layout.fillWidth: true
            Layout.topMargin: 6
            label: "Done"
            onClicked: root.done(true)
        }
    }
}
