import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The voice-call composer: the campaign summary, recipients, what the call plays, the schedule
// and call settings, "Call Now" / "Schedule Voice Call" and the recent campaigns.
Item {
    id: root
    objectName: "voiceCallsScreen"
    property bool schedule: false
    implicitWidth: 1000
    implicitHeight: 760

    VoiceCallsScreenState { id: ctl; routeSchedule: root.schedule }
    readonly property VoiceSourceState source: ctl.source
    readonly property VoiceScheduleState plan: ctl.schedule
    readonly property VoiceSubmitState submission: ctl.submission

    readonly property var tabs: [
        { label: "Recorded", icon: "mic_none" },
        { label: "Import Audio", icon: "folder_open" },
        { label: "Text-to-Speech", icon: "graphic_eq" },
        { label: "Saved TTS", icon: "star_outline" }
    ]

    component Heading: Label {
        Layout.fillWidth: true
        Layout.topMargin: 6
        color: Theme.text
        font.pointSize: 15.5 * 72 / 96
        font.weight: Font.ExtraBold
        font.letterSpacing: -0.2
    }

    // A row of the campaign summary: icon, label, and the value at the right.
    component SumRow: RowLayout {
        id: sumRow
        property string iconName
        property string label
        property string value
        Layout.fillWidth: true
        spacing: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value
        Icon { name: sumRow.iconName; size: 18; color: Qt.rgba(1, 1, 1, 0.7) }
        Label { text: sumRow.label; color: Qt.rgba(1, 1, 1, 0.7); font.pixelSize: 13 }
        Label {
            objectName: "summary" + sumRow.label.replace(/[^A-Za-z]/g, "")
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: sumRow.value
            color: "white"
            font.pixelSize: 13
            font.weight: Font.ExtraBold
            elide: Text.ElideLeft
            maximumLineCount: 1
        }
    }

    // One card of the schedule grid: an icon in a tinted box, a caption and the value.
    component GridCard: AbstractButton {
        id: gridCard
        property string caption
        property string iconName
        property color tint
        property string value
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 70
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: caption + ": " + value
        background: Item {
            SectionCard { anchors.fill: parent; scale: gridCard.down ? 0.98 : 1 }
            FocusRing { visible: gridCard.visualFocus; radius: Theme.cardRadius }
        }
        contentItem: RowLayout {
            spacing: 10
            Rectangle {
                Layout.leftMargin: 12
                width: 36; height: 36; radius: 11
                color: Qt.rgba(gridCard.tint.r, gridCard.tint.g, gridCard.tint.b, 0.12)
                Icon { anchors.centerIn: parent; name: gridCard.iconName; size: 20; color: gridCard.tint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.rightMargin: 10
                spacing: 2
                Label { Layout.fillWidth: true; text: gridCard.caption; color: Theme.onSurfaceVariant; font.pixelSize: 11; elide: Text.ElideRight }
                Label { Layout.fillWidth: true; text: gridCard.value; color: Theme.text; font.pixelSize: 14; font.weight: Font.ExtraBold; elide: Text.ElideRight; maximumLineCount: 1 }
            }
        }
    }

    // A small button: an icon and a bold label in one colour.
    component TintButton: AbstractButton {
        id: tb
        property string iconName
        property string label
        property color tint: Theme.indigo
        implicitHeight: 40
        implicitWidth: tbRow.implicitWidth + 20
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: label
        opacity: enabled ? 1 : 0.55
        background: Rectangle {
            radius: 10
            color: tb.down || tb.hovered ? Qt.rgba(tb.tint.r, tb.tint.g, tb.tint.b, 0.08) : "transparent"
            FocusRing { visible: tb.visualFocus; radius: 10 }
        }
        contentItem: Item {
            RowLayout {
                id: tbRow
                anchors.centerIn: parent
                spacing: 6
                Icon { name: tb.iconName; size: 18; color: tb.tint }
                Label { text: tb.label; color: tb.tint; font.pixelSize: 13; font.weight: Font.Bold }
            }
        }
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            greeting: true
            showUpgrade: true
        }

        Flickable {
            id: flick
            objectName: "voiceList"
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
                width: Math.min(flick.width - 32, 820)
                spacing: 14

                // 1. Campaign summary.
                Item {
                    objectName: "campaignSummary"
                    Layout.fillWidth: true
                    implicitHeight: summaryColumn.implicitHeight + 36
                    SoftShadow {
                        anchors.fill: summaryBox
                        anchors.margins: -extent
                        radius: 18
                        blur: 30
                        offsetY: 12
                        color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0x59 / 255)
                    }
                    GradientBox {
                        id: summaryBox
                        anchors.fill: parent
                        radius: 18
                        colors: Theme.brandColors
                    }
                    ColumnLayout {
                        id: summaryColumn
                        x: 18
                        y: 18
                        width: parent.width - 36
                        spacing: 10
                        RowLayout {
                            spacing: 8
                            Icon { name: "insights"; size: 22; color: "white" }
                            Label { text: "Campaign Summary"; color: "white"; font.pixelSize: 16; font.weight: Font.ExtraBold }
                        }
                        SumRow { iconName: "groups"; label: "Recipients"; value: String(ctl.recipientCount) }
                        SumRow { iconName: "headset"; label: "Message"; value: root.source.summary }
                        SumRow { iconName: "timer"; label: "Max duration"; value: "Up to 1 min / call" }
                        SumRow { iconName: "payments"; label: "Est. cost"; value: ctl.costLine }
                        SumRow { iconName: "calendar_today"; label: "Schedule"; value: root.plan.summary }
                    }
                }

                // 2. Recipients: the recipient picker, built into the page.
                Heading { text: "1. Select Recipient(s)" }
                RecipientPickerView {
                    objectName: "voiceRecipients"
                    Layout.fillWidth: true
                    picker: ctl.recipients
                }

                // 3. What the call plays.
                Heading { text: "2. Voice Call Source" }
                SectionCard {
                    Layout.fillWidth: true
                    padding: 8
                    implicitHeight: 84
                    RowLayout {
                        width: parent.width
                        height: parent.height
                        spacing: 6
                        Repeater {
                            model: root.tabs
                            AbstractButton {
                                id: tab
                                required property var modelData
                                required property int index
                                readonly property bool lit: root.source.tab === index
                                objectName: "sourceTab" + index
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.preferredWidth: 1
                                focusPolicy: Qt.StrongFocus
                                Accessible.role: Accessible.PageTab
                                Accessible.name: modelData.label
                                Accessible.checked: lit
                                Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                                Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                                onClicked: root.source.selectSource(index)
                                readonly property color tone: lit ? Theme.indigo : Theme.slate
                                background: Rectangle {
                                    radius: 12
                                    color: tab.lit ? Qt.rgba(0.39, 0.4, 0.95, 0.10) : "transparent"
                                    border.width: tab.lit ? 1.4 : 0
                                    border.color: Theme.indigo
                                    Behavior on color { ColorAnimation { duration: 160 } }
                                    FocusRing { visible: tab.visualFocus; radius: 12 }
                                }
                                contentItem: Item {
                                    ColumnLayout {
                                        anchors.centerIn: parent
                                        spacing: 4
                                        Icon {
                                            Layout.alignment: Qt.AlignHCenter
                                            name: tab.modelData.icon
                                            size: 22
                                            color: tab.tone
                                            Behavior on color { ColorAnimation { duration: 160 } }
                                        }
                                        // One line in every tab: a label wider than a narrow tab is scaled down to it.
                                        Label {
                                            objectName: "sourceTabLabel" + tab.index
                                            Layout.alignment: Qt.AlignHCenter
                                            Layout.preferredWidth: Math.min(implicitWidth, tab.availableWidth)
                                            text: tab.modelData.label
                                            color: tab.tone
                                            font.pixelSize: 11
                                            font.weight: Font.Bold
                                            horizontalAlignment: Text.AlignHCenter
                                            fontSizeMode: Text.HorizontalFit
                                            minimumPixelSize: 8
                                            Behavior on color { ColorAnimation { duration: 160 } }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                // The speech card.
                SectionCard {
                    objectName: "speechCard"
                    Layout.fillWidth: true
                    visible: root.source.body === VoiceSourceState.SpeechBody
                    implicitHeight: speechColumn.implicitHeight + topPadding + bottomPadding
                    ColumnLayout {
                        id: speechColumn
                        width: parent.width
                        spacing: 10
                        AppTextField {
                            objectName: "voiceSpeech"
                            Layout.fillWidth: true
                            label: "What should we say? Convert text to natural voice…"
                            icon: "graphic_eq"
                            maxLines: 4
                            text: root.source.speech
                            onTextEdited: (t) => root.source.speech = t
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Label { text: "Voice"; color: Theme.onSurfaceVariant; font.pixelSize: 13; font.weight: Font.Bold }
                            ComboBox {
                                objectName: "voiceSelector"
                                Layout.fillWidth: true
                                Layout.maximumWidth: 280
                                model: root.source.voices
                                textRole: "label"
                                valueRole: "id"
                                currentIndex: root.source.voiceIndex
                                displayText: currentIndex < 0 ? "" : currentText
                                Accessible.name: "Voice"
                                onActivated: (i) => root.source.voice = root.source.voices[i].id
                            }
                            AbstractButton {
                                id: preview
                                implicitWidth: 40; implicitHeight: 40
                                focusPolicy: Qt.StrongFocus
                                Accessible.role: Accessible.Button
                                Accessible.name: "Preview"
                                // Previewing speech is a browser hook: nothing happens here.
                                background: Rectangle { radius: 20; color: preview.hovered ? Qt.rgba(0.55, 0.36, 0.96, 0.1) : "transparent"; FocusRing { visible: preview.visualFocus; radius: 20 } }
                                contentItem: Item { Icon { anchors.centerIn: parent; name: "play_circle"; size: 26; color: Theme.violet } }
                            }
                            Item { Layout.fillWidth: true }
                        }
                        RowLayout {
                            spacing: 6
                            TintButton {
                                objectName: "draftWithAi"
                                iconName: "auto_awesome"
                                label: root.source.drafting ? "Drafting…" : "Draft with AI"
                                tint: Theme.violet
                                enabled: !root.source.drafting
                                onClicked: root.source.draftWithAi()
                            }
                            BusyIndicator { visible: root.source.drafting; running: visible; implicitWidth: 20; implicitHeight: 20 }
                        }
                    }
                }

                // The selected clip.
                SectionCard {
                    objectName: "clipCard"
                    Layout.fillWidth: true
                    visible: root.source.body === VoiceSourceState.ClipBody
                    implicitHeight: clipColumn.implicitHeight + topPadding + bottomPadding
                    ColumnLayout {
                        id: clipColumn
                        width: parent.width
                        spacing: 10
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            Item {
                                width: 46; height: 46
                                GradientBox { anchors.fill: parent; radius: 14; colors: Theme.brandColors }
                                Icon { anchors.centerIn: parent; name: "music_note"; size: 24; color: "white" }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label { Layout.fillWidth: true; text: root.source.clipName; color: Theme.text; font.pixelSize: 15; font.weight: Font.Bold; elide: Text.ElideRight }
                                Label { objectName: "clipState"; text: root.source.clipReady ? "Ready for your call" : "Uploading…"; color: Theme.onSurfaceVariant; font.pixelSize: 12 }
                            }
                            Icon { visible: root.source.clipReady; name: "cloud_done"; size: 22; color: Theme.green }
                        }
                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            TintButton { Layout.fillWidth: true; Layout.preferredWidth: 1; iconName: "play_arrow"; label: "Preview"; tint: Theme.indigo }
                            TintButton { objectName: "clipChange"; Layout.fillWidth: true; Layout.preferredWidth: 1; iconName: "edit"; label: "Change"; tint: Theme.violet; onClicked: root.source.changeClip() }
                            TintButton { objectName: "clipRemove"; Layout.fillWidth: true; Layout.preferredWidth: 1; iconName: "delete"; label: "Remove"; tint: Theme.rose; onClicked: root.source.clearAudio() }
                        }
                    }
                }

                // 4. Schedule and call settings.
                Heading { text: "3. Schedule & Call Settings" }
                GridLayout {
                    objectName: "scheduleGrid"
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 12
                    GridCard {
                        objectName: "gridScheduleDate"
                        caption: "Schedule Date"; iconName: "calendar_today"; tint: Theme.indigo
                        value: root.plan.dateText
                        onClicked: root.plan.pickDateTime()
                    }
                    GridCard {
                        objectName: "gridTime"
                        caption: "Time"; iconName: "schedule"; tint: Theme.violet
                        value: root.plan.timeText
                        onClicked: root.plan.pickDateTime()
                    }
                    GridCard {
                        objectName: "gridCallSettings"
                        caption: "Call Settings"; iconName: "settings"; tint: Theme.orange
                        value: root.plan.settingsText
                        onClicked: root.plan.openCallSettings()
                    }
                    GridCard {
                        objectName: "gridRepeat"
                        caption: "Repeat"; iconName: "repeat"; tint: Theme.cyan
                        value: root.plan.frequency
                        onClicked: root.plan.pickFrequency()
                    }
                }

                // 5. The status banner.
                StatusBanner {
                    id: banner
                    objectName: "voiceBanner"
                    Layout.fillWidth: true
                    visible: root.submission.banner !== ""
                    message: root.submission.banner
                    ok: root.submission.bannerOk
                    onVisibleChanged: if (visible) bannerIn.restart()
                    transform: Translate { id: bannerShift }
                    ParallelAnimation {
                        id: bannerIn
                        NumberAnimation { target: banner; property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
                        NumberAnimation { target: bannerShift; property: "y"; from: 12; to: 0; duration: 250; easing.type: Easing.OutCubic }
                    }
                }

                // 6. Call or schedule.
                GradientButton {
                    objectName: "voiceSubmit"
                    Layout.fillWidth: true
                    label: root.plan.submitLabel
                    icon: "call"
                    loading: root.submission.busy
                    onClicked: root.submission.submit()
                }

                // 7. Recent campaigns.
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Heading { text: "5. Recent Campaigns"; Layout.topMargin: 0 }
                    AbstractButton {
                        id: viewAll
                        objectName: "voiceViewAll"
                        implicitWidth: viewAllLabel.implicitWidth + 12
                        implicitHeight: 32
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Link
                        Accessible.name: "View All"
                        onClicked: ctl.viewAll()
                        background: FocusRing { visible: viewAll.visualFocus; radius: 8 }
                        contentItem: Label { id: viewAllLabel; text: "View All"; color: Theme.indigo; font.pixelSize: 13; font.weight: Font.ExtraBold; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    }
                }
                SectionCard {
                    objectName: "recentPlaceholder"
                    Layout.fillWidth: true
                    visible: ctl.recent.phase !== ListPhase.List
                    implicitHeight: 76
                    RowLayout {
                        width: parent.width
                        height: parent.height
                        spacing: 10
                        Icon { name: "history"; size: 22; color: Theme.onSurfaceVariant }
                        Label {
                            objectName: "recentText"
                            Layout.fillWidth: true
                            text: ctl.recent.phase === ListPhase.Loading ? "Loading…" : "No campaigns yet — your sent & scheduled calls show here."
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                        }
                    }
                }
                ListView {
                    id: recentList
                    objectName: "recentList"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 118 + 24
                    visible: ctl.recent.phase === ListPhase.List
                    orientation: ListView.Horizontal
                    spacing: 10
                    clip: true
                    leftMargin: 2
                    topMargin: 4
                    bottomMargin: 20
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    Accessible.role: Accessible.List
                    Accessible.name: "Recent campaigns"
                    model: ctl.recent
                    delegate: SectionCard {
                        id: camp
                        required property string title
                        required property string to
                        required property bool audio
                        required property int tone
                        required property string label
                        required property int index
                        objectName: "campaignCard" + index
                        width: 166
                        height: 118
                        padding: 10
                        topPadding: 8
                        bottomPadding: 8
                        Accessible.role: Accessible.ListItem
                        Accessible.name: title + ", " + to + ", " + label
                        FocusRing { visible: recentList.activeFocus && recentList.currentIndex === camp.index; radius: Theme.cardRadius; anchors.margins: -15 }
                        ColumnLayout {
                            width: parent.width
                            height: parent.height
                            spacing: 2
                            Rectangle {
                                width: 26; height: 26; radius: 8
                                color: Qt.rgba(0.39, 0.4, 0.95, 0.12)
                                Icon { anchors.centerIn: parent; name: camp.audio ? "mic_none" : "auto_awesome"; size: 16; color: Theme.indigo }
                            }
                            // The title takes what the pill leaves: two lines, fewer when they do not fit.
                            Label {
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.minimumHeight: 0
                                verticalAlignment: Text.AlignTop
                                text: camp.title
                                color: Theme.text
                                font.pixelSize: 13
                                font.weight: Font.Bold
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                clip: true
                            }
                            Label { Layout.fillWidth: true; text: camp.to; color: Theme.onSurfaceVariant; font.pixelSize: 11; elide: Text.ElideRight; maximumLineCount: 1 }
                            Rectangle {
                                objectName: "campaignPill"
                                readonly property color shade: Theme.tone(camp.tone)
                                Layout.maximumWidth: parent.width
                                implicitWidth: pillLabel.implicitWidth + 14
                                implicitHeight: 20
                                radius: 10
                                color: Qt.rgba(shade.r, shade.g, shade.b, 0.14)
                                Label {
                                    id: pillLabel
                                    anchors.centerIn: parent
                                    width: Math.min(implicitWidth, parent.width - 14)
                                    text: camp.label
                                    color: parent.shade
                                    font.pointSize: 10 * 72 / 96
                                    font.weight: Font.ExtraBold
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }

                // 8. The promotion.
                PromoBanner { Layout.fillWidth: true }
            }
        }
    }
}
