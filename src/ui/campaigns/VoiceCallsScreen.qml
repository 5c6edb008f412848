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
        font.pointSize: 11.625 // 15.5 px
        font.weight: Font.ExtraBold
        font.letterSpacing: -0.2
    }

    // A small button: an icon and a bold label in one colour.
    component TintButton: AbstractButton {
        id: tb
        property string iconName
        property string label
        property color tint: "#6366F1"
        implicitHeight: 40
        implicitWidth: tbRow.implicitWidth + 20
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: label
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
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
                        color: "#596366F1"
                    }
                    GradientBox {
                        id: summaryBox
                        anchors.fill: parent
                        radius: 18
                        colors: ["#6366F1", "#8B5CF6", "#D946EF"]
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
                        Repeater {
                            model: ctl.summary
                            RowLayout {
                                required property var modelData
                                Layout.fillWidth: true
                                spacing: 8
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.label + ": " + modelData.value
                                Icon { name: modelData.icon; size: 18; color: Qt.rgba(1, 1, 1, 0.7) }
                                Label { text: modelData.label; color: Qt.rgba(1, 1, 1, 0.7); font.pixelSize: 13 }
                                Label {
                                    objectName: "summary" + modelData.label.replace(/[^A-Za-z]/g, "")
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignRight
                                    text: modelData.value
                                    color: "white"
                                    font.pixelSize: 13
                                    font.weight: Font.ExtraBold
                                    elide: Text.ElideLeft
                                    maximumLineCount: 1
                                }
                            }
                        }
                    }
                }

                // 2. Recipients.
                Heading { text: "1. Select Recipient(s)" }
                Item {
                    Layout.fillWidth: true
                    implicitHeight: 56
                    SoftShadow {
                        anchors.fill: bar
                        anchors.margins: -extent
                        radius: 16
                        blur: 30
                        offsetY: 10
                        color: Theme.softShadow
                    }
                    Rectangle { id: bar; anchors.fill: parent; radius: 16; color: Theme.card }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 6
                        anchors.rightMargin: 6
                        spacing: 6
                        AbstractButton {
                            id: countryButton
                            objectName: "voiceCountry"
                            Layout.fillHeight: true
                            implicitWidth: countryRow.implicitWidth + 16
                            focusPolicy: Qt.StrongFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: "Country " + (ctl.country.name || "") + " +" + (ctl.country.dial || "")
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            onClicked: ctl.pickCountry()
                            background: Rectangle {
                                radius: 12
                                color: countryButton.hovered ? Qt.rgba(0.39, 0.4, 0.95, 0.06) : "transparent"
                                FocusRing { visible: countryButton.visualFocus; radius: 12 }
                            }
                            contentItem: Item {
                                RowLayout {
                                    id: countryRow
                                    anchors.centerIn: parent
                                    spacing: 4
                                    Label { text: ctl.country.flag || ""; font.pixelSize: 18 }
                                    Label { text: "+" + (ctl.country.dial || ""); color: Theme.text; font.pixelSize: 14; font.weight: Font.Bold }
                                    Icon { name: "arrow_drop_down"; size: 20; color: Theme.onSurfaceVariant }
                                }
                            }
                        }
                        Rectangle { Layout.preferredWidth: 1; Layout.preferredHeight: 28; color: Theme.line }
                        TextField {
                            id: phoneField
                            objectName: "voicePhone"
                            Layout.fillWidth: true
                            placeholderText: "Add phone number"
                            placeholderTextColor: Theme.inputLabel // the style's own hint stands under 3:1
                            background: null
                            inputMethodHints: Qt.ImhDialableCharactersOnly
                            selectByMouse: true
                            color: Theme.onSurface
                            font.pixelSize: 16
                            Accessible.name: "Add phone number"
                            onTextEdited: {
                                const f = ctl.editPhone(text)
                                if (f !== text) {
                                    text = f
                                    cursorPosition = f.length
                                }
                            }
                            onAccepted: ctl.addCurrent()
                            Connections {
                                target: ctl
                                function onPhoneChanged() { if (phoneField.text !== ctl.phone) phoneField.text = ctl.phone }
                            }
                        }
                        AbstractButton {
                            id: addButton
                            objectName: "voiceAddNumber"
                            implicitWidth: 34
                            implicitHeight: 34
                            focusPolicy: Qt.StrongFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: "Add number"
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            onClicked: if (ctl.numberReady) ctl.addCurrent()
                            background: Item {
                                GradientBox { anchors.fill: parent; radius: 17; visible: ctl.numberReady; colors: Kit.brandColors }
                                Rectangle { anchors.fill: parent; radius: 17; visible: !ctl.numberReady; color: Qt.rgba(0.58, 0.64, 0.72, 0.16) }
                                FocusRing { visible: addButton.visualFocus; radius: 20 }
                            }
                            contentItem: Item {
                                Icon { anchors.centerIn: parent; name: "add"; size: 20; color: ctl.numberReady ? "white" : "#94A3B8" }
                            }
                        }
                        Rectangle { Layout.preferredWidth: 1; Layout.preferredHeight: 28; color: Theme.line }
                        AbstractButton {
                            id: moreButton
                            objectName: "voiceMoreSources"
                            implicitWidth: 40
                            implicitHeight: 40
                            focusPolicy: Qt.StrongFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: "More sources"
                            ToolTip.visible: hovered
                            ToolTip.text: "More sources"
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            onClicked: sourcesMenu.open()
                            background: Rectangle {
                                radius: 20
                                color: moreButton.hovered ? Qt.rgba(0.39, 0.4, 0.95, 0.08) : "transparent"
                                FocusRing { visible: moreButton.visualFocus; radius: 20 }
                            }
                            contentItem: Item { Icon { anchors.centerIn: parent; name: "contacts"; size: 22; color: "#6366F1" } }
                            Menu {
                                id: sourcesMenu
                                y: moreButton.height
                                x: moreButton.width - width
                                width: 280
                                Repeater {
                                    model: [
                                        { value: "phonebook", title: "Phonebook", subtitle: "Your device contacts", icon: "phone", color: "#10B981" },
                                        { value: "groups", title: "Contact Groups", subtitle: "Add a whole group", icon: "groups", color: "#8B5CF6" },
                                        { value: "lists", title: "Contact Lists", subtitle: "Your saved contacts", icon: "contacts", color: "#6366F1" }
                                    ]
                                    MenuItem {
                                        id: sourceItem
                                        required property var modelData
                                        readonly property color tint: modelData.color
                                        objectName: "source_" + modelData.value
                                        implicitHeight: 60
                                        Accessible.name: modelData.title
                                        onTriggered: {
                                            if (modelData.value === "phonebook") ctl.phonebook()
                                            else if (modelData.value === "groups") ctl.pickGroup()
                                            else ctl.pick()
                                        }
                                        contentItem: RowLayout {
                                            spacing: 10
                                            Rectangle {
                                                width: 32; height: 32; radius: 10
                                                color: Qt.rgba(sourceItem.tint.r, sourceItem.tint.g, sourceItem.tint.b, 0.12)
                                                Icon { anchors.centerIn: parent; name: sourceItem.modelData.icon; size: 18; color: sourceItem.modelData.color }
                                            }
                                            ColumnLayout {
                                                spacing: 0
                                                Label { text: sourceItem.modelData.title; color: Theme.text; font.pixelSize: 14; font.weight: Font.Bold }
                                                Label { text: sourceItem.modelData.subtitle; color: "#64748B"; font.pixelSize: 12 }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                // The chosen recipients, two to a row.
                GridLayout {
                    objectName: "voiceChips"
                    Layout.fillWidth: true
                    Layout.topMargin: -2
                    visible: ctl.recipientCount > 0
                    columns: 2
                    columnSpacing: 7
                    rowSpacing: 7
                    Repeater {
                        model: ctl.recipients
                        Rectangle {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 48
                            radius: 14
                            color: Theme.card
                            border.width: 1
                            border.color: Theme.line
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 8
                                anchors.rightMargin: 4
                                spacing: 8
                                Item {
                                    width: 26; height: 26
                                    GradientBox { anchors.fill: parent; radius: 13; colors: Kit.brandColors }
                                    Label { anchors.centerIn: parent; text: modelData.initial; color: "white"; font.pixelSize: 12; font.weight: Font.Bold }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Label { Layout.fillWidth: true; text: modelData.title; color: Theme.text; font.pixelSize: 13; font.weight: Font.Bold; elide: Text.ElideRight; maximumLineCount: 1 }
                                    Label { Layout.fillWidth: true; visible: modelData.subtitle !== ""; text: modelData.subtitle; color: "#64748B"; font.pixelSize: 11; elide: Text.ElideRight; maximumLineCount: 1 }
                                }
                                AbstractButton {
                                    id: chipClose
                                    implicitWidth: 28; implicitHeight: 28
                                    focusPolicy: Qt.StrongFocus
                                    Accessible.role: Accessible.Button
                                    Accessible.name: "Remove " + modelData.title
                                    Keys.onReturnPressed: clicked()
                                    Keys.onEnterPressed: clicked()
                                    onClicked: ctl.remove(index)
                                    background: Rectangle { radius: 14; color: chipClose.hovered ? Qt.rgba(0.39, 0.45, 0.55, 0.12) : "transparent"; FocusRing { visible: chipClose.visualFocus; radius: 14 } }
                                    contentItem: Item { Icon { anchors.centerIn: parent; name: "close"; size: 16; color: "#64748B" } }
                                }
                            }
                        }
                    }
                    Item { visible: ctl.recipientCount % 2 === 1; Layout.fillWidth: true; Layout.preferredWidth: 1 }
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
                                readonly property bool lit: ctl.sourceTab === index
                                objectName: "sourceTab" + index
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.preferredWidth: 1
                                focusPolicy: Qt.StrongFocus
                                Accessible.role: Accessible.PageTab
                                Accessible.name: modelData.label
                                Accessible.checked: lit
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()
                                Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                                Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                                onClicked: ctl.selectSource(index)
                                readonly property color tone: lit ? "#6366F1" : "#64748B"
                                background: Rectangle {
                                    radius: 12
                                    color: tab.lit ? Qt.rgba(0.39, 0.4, 0.95, 0.10) : "transparent"
                                    border.width: tab.lit ? 1.4 : 0
                                    border.color: "#6366F1"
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
                                        Label {
                                            Layout.alignment: Qt.AlignHCenter
                                            text: tab.modelData.label
                                            color: tab.tone
                                            font.pixelSize: 11
                                            font.weight: Font.Bold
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
                    visible: ctl.bodyKind === "speech"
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
                            text: ctl.speech
                            onTextEdited: (t) => ctl.speech = t
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Label { text: "Voice"; color: Theme.onSurfaceVariant; font.pixelSize: 13; font.weight: Font.Bold }
                            ComboBox {
                                objectName: "voiceSelector"
                                Layout.fillWidth: true
                                Layout.maximumWidth: 280
                                model: ctl.voices
                                textRole: "label"
                                valueRole: "id"
                                currentIndex: ctl.voiceIndex
                                displayText: currentIndex < 0 ? "" : currentText
                                Accessible.name: "Voice"
                                onActivated: (i) => ctl.voice = ctl.voices[i].id
                            }
                            AbstractButton {
                                id: preview
                                implicitWidth: 40; implicitHeight: 40
                                focusPolicy: Qt.StrongFocus
                                Accessible.role: Accessible.Button
                                Accessible.name: "Preview"
                                onClicked: ctl.previewSpeech()
                                background: Rectangle { radius: 20; color: preview.hovered ? Qt.rgba(0.55, 0.36, 0.96, 0.1) : "transparent"; FocusRing { visible: preview.visualFocus; radius: 20 } }
                                contentItem: Item { Icon { anchors.centerIn: parent; name: "play_circle"; size: 26; color: "#8B5CF6" } }
                            }
                            Item { Layout.fillWidth: true }
                        }
                        RowLayout {
                            spacing: 6
                            TintButton {
                                objectName: "draftWithAi"
                                iconName: "auto_awesome"
                                label: ctl.drafting ? "Drafting…" : "Draft with AI"
                                tint: "#8B5CF6"
                                enabled: !ctl.drafting
                                onClicked: ctl.draftWithAi()
                            }
                            BusyIndicator { visible: ctl.drafting; running: visible; implicitWidth: 20; implicitHeight: 20 }
                        }
                    }
                }

                // The selected clip.
                SectionCard {
                    objectName: "clipCard"
                    Layout.fillWidth: true
                    visible: ctl.bodyKind === "clip"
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
                                GradientBox { anchors.fill: parent; radius: 14; colors: Kit.brandColors }
                                Icon { anchors.centerIn: parent; name: "music_note"; size: 24; color: "white" }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label { Layout.fillWidth: true; text: ctl.clipName; color: Theme.text; font.pixelSize: 15; font.weight: Font.Bold; elide: Text.ElideRight }
                                Label { objectName: "clipState"; text: ctl.audioUrl === "" ? "Uploading…" : "Ready for your call"; color: Theme.onSurfaceVariant; font.pixelSize: 12 }
                            }
                            Icon { visible: ctl.audioUrl !== ""; name: "cloud_done"; size: 22; color: "#10B981" }
                        }
                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            TintButton { Layout.fillWidth: true; Layout.preferredWidth: 1; iconName: "play_arrow"; label: "Preview"; tint: "#6366F1"; onClicked: ctl.previewClip() }
                            TintButton { objectName: "clipChange"; Layout.fillWidth: true; Layout.preferredWidth: 1; iconName: "edit"; label: "Change"; tint: "#8B5CF6"; onClicked: ctl.changeClip() }
                            TintButton { objectName: "clipRemove"; Layout.fillWidth: true; Layout.preferredWidth: 1; iconName: "delete"; label: "Remove"; tint: "#F43F5E"; onClicked: ctl.clearAudio() }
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
                    Repeater {
                        model: ctl.grid
                        AbstractButton {
                            id: gridCard
                            required property var modelData
                            readonly property color tint: modelData.color
                            objectName: "grid" + modelData.caption.replace(/[^A-Za-z]/g, "")
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 70
                            focusPolicy: Qt.StrongFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData.caption + ": " + modelData.value
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            onClicked: {
                                if (modelData.action === "dateTime") ctl.pickDateTime()
                                else if (modelData.action === "settings") ctl.openCallSettings()
                                else ctl.pickFrequency()
                            }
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
                                    Icon { anchors.centerIn: parent; name: gridCard.modelData.icon; size: 20; color: gridCard.tint }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.rightMargin: 10
                                    spacing: 2
                                    Label { Layout.fillWidth: true; text: gridCard.modelData.caption; color: Theme.onSurfaceVariant; font.pixelSize: 11; elide: Text.ElideRight }
                                    Label { Layout.fillWidth: true; text: gridCard.modelData.value; color: Theme.text; font.pixelSize: 14; font.weight: Font.ExtraBold; elide: Text.ElideRight; maximumLineCount: 1 }
                                }
                            }
                        }
                    }
                }

                // 5. The status banner.
                StatusBanner {
                    id: banner
                    objectName: "voiceBanner"
                    Layout.fillWidth: true
                    visible: ctl.banner !== ""
                    message: ctl.banner
                    ok: ctl.bannerOk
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
                    label: ctl.submitLabel
                    icon: "call"
                    loading: ctl.busy
                    onClicked: ctl.submit()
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
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: ctl.viewAll()
                        background: FocusRing { visible: viewAll.visualFocus; radius: 8 }
                        contentItem: Label { id: viewAllLabel; text: "View All"; color: "#6366F1"; font.pixelSize: 13; font.weight: Font.ExtraBold; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    }
                }
                SectionCard {
                    objectName: "recentPlaceholder"
                    Layout.fillWidth: true
                    visible: ctl.recentPhase !== "list"
                    implicitHeight: 76
                    RowLayout {
                        width: parent.width
                        height: parent.height
                        spacing: 10
                        Icon { name: "history"; size: 22; color: Theme.onSurfaceVariant }
                        Label {
                            objectName: "recentText"
                            Layout.fillWidth: true
                            text: ctl.recentPhase === "loading" ? "Loading…" : "No campaigns yet — your sent & scheduled calls show here."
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
                    visible: ctl.recentPhase === "list"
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
                    model: ctl.recentCards
                    delegate: SectionCard {
                        id: camp
                        required property var modelData
                        required property int index
                        width: 166
                        height: 118
                        padding: 12
                        Accessible.role: Accessible.ListItem
                        Accessible.name: modelData.title + ", " + modelData.to + ", " + modelData.label
                        FocusRing { visible: recentList.activeFocus && recentList.currentIndex === camp.index; radius: Theme.cardRadius; anchors.margins: -15 }
                        ColumnLayout {
                            width: parent.width
                            height: parent.height
                            spacing: 4
                            Rectangle {
                                width: 28; height: 28; radius: 9
                                color: Qt.rgba(0.39, 0.4, 0.95, 0.12)
                                Icon { anchors.centerIn: parent; name: camp.modelData.audio ? "mic_none" : "auto_awesome"; size: 16; color: "#6366F1" }
                            }
                            Label { Layout.fillWidth: true; text: camp.modelData.title; color: Theme.text; font.pixelSize: 13; font.weight: Font.Bold; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                            Label { Layout.fillWidth: true; text: camp.modelData.to; color: Theme.onSurfaceVariant; font.pixelSize: 11; elide: Text.ElideRight; maximumLineCount: 1 }
                            Item { Layout.fillHeight: true }
                            Rectangle {
                                readonly property color tone: camp.modelData.color
                                implicitWidth: pillLabel.implicitWidth + 14
                                implicitHeight: 20
                                radius: 10
                                color: Qt.rgba(tone.r, tone.g, tone.b, 0.14)
                                Label { id: pillLabel; anchors.centerIn: parent; text: camp.modelData.label; color: parent.tone; font.pointSize: 7.5; font.weight: Font.ExtraBold }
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
