import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The bulk SMS composer: recipients, AI drafting from keywords, the message with its counter,
// scheduling, the cost estimate, the submit button with its outcome banner, the promotion.
Item {
    id: root
    objectName: "bulkSmsScreen"
    property bool schedule: false
    implicitWidth: 1000
    implicitHeight: 900

    BulkSmsScreenState {
        id: sms
        schedule: root.schedule
    }

    // A card that fades in and rises a little `delay` ms after the screen opens.
    component ComposeCard: SectionCard {
        id: card
        property int delay: 0
        Layout.fillWidth: true
        opacity: 0
        transform: Translate { id: rise; y: 14 }
        SequentialAnimation {
            running: true
            PauseAnimation { duration: card.delay }
            ParallelAnimation {
                NumberAnimation { target: card; property: "opacity"; to: 1; duration: 300; easing.type: Easing.OutCubic }
                NumberAnimation { target: rise; property: "y"; to: 0; duration: 300; easing.type: Easing.OutCubic }
            }
        }
    }

    // A compact text button with a leading icon.
    component ToolTextButton: AbstractButton {
        id: tb
        property string iconName
        property color tint: Theme.slate
        padding: 8
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        background: Rectangle {
            radius: 10
            color: tb.down || tb.hovered ? Qt.rgba(tb.tint.r, tb.tint.g, tb.tint.b, 0.08) : "transparent"
            FocusRing { visible: tb.visualFocus; radius: 12 }
        }
        contentItem: Row {
            spacing: 6
            Icon { anchors.verticalCenter: parent.verticalCenter; name: tb.iconName; size: 18; color: tb.tint }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: tb.text
                color: tb.tint
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Bold
            }
        }
    }

    AppShell {
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            title: "Bulk SMS"
            subtitle: "AI drafting, voice dictation & smart sending"
            showUpgrade: true
        }

        Flickable {
            id: flick
            objectName: "bulkSmsList"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                x: Math.max(16, (flick.width - width) / 2)
                y: 16
                width: Math.min(flick.width - 32, 760)
                spacing: 16

                ComposeCard {
                    delay: 60
                    ColumnLayout {
                        width: parent.width
                        spacing: 0
                        SectionHeader { Layout.fillWidth: true; title: "Select Recipient(s)"; icon: "groups" }
                        RecipientPicker {
                            id: picker
                            objectName: "smsRecipients"
                            Layout.fillWidth: true
                            recipients: sms.recipients
                            onChanged: sms.pickerChanged()
                        }
                        Text {
                            objectName: "smsRecipientCount"
                            Layout.topMargin: 10
                            visible: sms.recipientLine !== ""
                            text: sms.recipientLine
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.slate
                        }
                    }
                }

                ComposeCard {
                    delay: 100
                    ColumnLayout {
                        width: parent.width
                        spacing: 12
                        RowLayout {
                            spacing: 10
                            IconChip { icon: "bolt"; soft: true; size: 30; radius: 9; iconSize: 17; color: Theme.orange }
                            Text {
                                text: "Smart compose"
                                font.family: Theme.fontFamily
                                font.pointSize: 16.5 * 72 / 96
                                font.weight: Font.ExtraBold
                                font.letterSpacing: -0.2
                                color: Theme.text
                            }
                        }
                        AppTextField {
                            objectName: "smsKeywords"
                            Layout.fillWidth: true
                            label: "Keywords (e.g. “clinic open Saturday, free check-up”)"
                            icon: "sell"
                            text: sms.keywords
                            onTextEdited: (t) => sms.keywords = t
                            onSubmitted: sms.draftFromKeywords()
                        }
                        GradientButton {
                            objectName: "smsGenerate"
                            Layout.fillWidth: true
                            label: sms.drafting ? "Generating…" : "Generate SMS from keywords"
                            icon: "auto_awesome"
                            loading: sms.drafting
                            onClicked: sms.draftFromKeywords()
                        }
                    }
                }

                ComposeCard {
                    delay: 140
                    ColumnLayout {
                        width: parent.width
                        spacing: 8
                        AppTextField {
                            id: messageField
                            objectName: "smsMessage"
                            Layout.fillWidth: true
                            label: "Message"
                            icon: "chat_bubble_outline"
                            maxLines: 5
                            text: sms.message
                            onTextEdited: (t) => sms.message = t
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 4
                            TtsIconButton {
                                objectName: "smsInsertSaved"
                                label: "Insert saved"
                                onPicked: (message) => sms.insertSaved(message)
                            }
                            ToolTextButton {
                                objectName: "smsDictate"
                                text: "Dictate"
                                iconName: "mic"
                                tint: Theme.cyan
                                onClicked: sms.toggleRecord()
                            }
                            ToolTextButton {
                                objectName: "smsAudioFile"
                                text: "Audio file"
                                iconName: "music_note"
                                onClicked: sms.importAudio()
                            }
                        }
                        RowLayout {
                            spacing: 6
                            Icon { name: "layers"; size: 16; color: Theme.slate }
                            Text {
                                objectName: "smsCounter"
                                text: sms.counter
                                font.family: Theme.fontFamily
                                font.pointSize: 12.5 * 72 / 96
                                color: Theme.slate
                            }
                        }
                    }
                }

                ComposeCard {
                    delay: 180
                    ColumnLayout {
                        width: parent.width
                        spacing: 6
                        RowLayout {
                            Layout.fillWidth: true
                            Icon { name: "schedule"; size: 22; color: Theme.orange }
                            Text {
                                Layout.fillWidth: true
                                text: "Schedule for later"
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                color: Theme.text
                            }
                            Switch {
                                objectName: "smsScheduleSwitch"
                                checked: sms.scheduleOn
                                Accessible.name: "Schedule for later"
                                onToggled: sms.scheduleOn = checked
                            }
                        }
                        ItemDelegate {
                            objectName: "smsPickTime"
                            Layout.fillWidth: true
                            visible: sms.scheduleOn
                            Accessible.name: sms.scheduledAtText
                            onClicked: sms.pickDateTime()
                            contentItem: RowLayout {
                                spacing: 10
                                Icon { name: "event"; size: 22; color: Theme.indigo }
                                Text {
                                    objectName: "smsScheduledAt"
                                    Layout.fillWidth: true
                                    text: sms.scheduledAtText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                    color: Theme.text
                                }
                                TextButton {
                                    objectName: "smsChooseTime"
                                    text: sms.hasScheduledAt ? "Change" : "Choose"
                                    onClicked: sms.pickDateTime()
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "smsEstimate"
                    Layout.fillWidth: true
                    visible: sms.estimateText !== ""
                    implicitHeight: 52
                    radius: 16
                    color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.10)
                    border.width: 1
                    border.color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.30)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Estimated cost " + sms.estimateText
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 10
                        Icon { name: "calculate"; size: 22; color: Theme.indigo }
                        Text {
                            Layout.fillWidth: true
                            text: "Estimated cost"
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.text
                        }
                        Text {
                            text: sms.estimateText
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                            font.weight: Font.ExtraBold
                            color: Theme.indigo
                        }
                    }
                }

                GradientButton {
                    objectName: "smsSubmit"
                    Layout.fillWidth: true
                    label: sms.scheduleOn ? "Schedule" : "Send now"
                    icon: sms.scheduleOn ? "schedule_send" : "send"
                    loading: sms.busy
                    onClicked: sms.submit()
                }

                StatusBanner {
                    id: banner
                    objectName: "smsBanner"
                    Layout.fillWidth: true
                    visible: sms.banner !== ""
                    message: sms.banner
                    ok: sms.bannerOk
                    transform: Translate { id: slide; y: 0 }
                    onVisibleChanged: if (visible) slideIn.restart()
                    NumberAnimation { id: slideIn; target: slide; property: "y"; from: 12; to: 0; duration: 250; easing.type: Easing.OutCubic }
                }

                PromoBanner { Layout.fillWidth: true }
            }
        }
    }
}
