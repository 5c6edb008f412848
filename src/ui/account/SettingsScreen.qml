import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The account and security page: one scrolling column of seven sections. What it shows of the
// user follows the session; sessions, devices and the calendar status are asked for on each
// redraw of the page (the controller decides when that is).
Item {
    id: root
    objectName: "settingsScreen"
    implicitWidth: 1100
    implicitHeight: 1400

    readonly property color indigo: Theme.indigo
    readonly property color green: Theme.green
    readonly property color rose: Theme.rose
    readonly property color amber: Theme.amber
    readonly property color muted: Theme.slate

    SettingsScreenState { id: settings }

    // The first stop is the display name, once the page has settled.
    StackView.onActivated: nameField.forceActiveFocus()

    // A heading and its card (20 px inside); `trailing` sits at the right end of the heading row.
    component Section: Column {
        id: section
        property string title
        property string glyph
        property alias trailing: trailingSlot.data
        default property alias body: inner.data
        width: parent ? parent.width : 0
        spacing: 0
        RowLayout {
            width: parent.width
            spacing: 8
            SectionHeader {
                Layout.fillWidth: true
                title: section.title
                icon: section.glyph
            }
            Item {
                id: trailingSlot
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: -3
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
        }
        // Plain positioners above the card's content: they follow the lists' heights as they arrive.
        SectionCard {
            width: parent.width
            height: inner.implicitHeight + 40
            padding: 20
            ColumnLayout {
                id: inner
                width: parent.width
                spacing: 14
            }
        }
    }

    // An icon beside a wrapped line of text.
    component Note: RowLayout {
        property string glyph
        property color tint: root.indigo
        property string text
        property string textName: ""
        Layout.fillWidth: true
        spacing: 12
        Icon {
            Layout.alignment: Qt.AlignTop
            name: parent.glyph
            size: 22
            color: parent.tint
        }
        Label {
            objectName: parent.textName
            Layout.fillWidth: true
            text: parent.text
            wrapMode: Text.Wrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            lineHeight: 1.15
        }
    }

    // A caller-ID delivery method; the chosen one is tinted and ringed in indigo.
    component MethodChip: AbstractButton {
        id: chip
        property string key
        property string glyph
        property string label
        readonly property bool chosen: settings.callerIdMethod === key
        readonly property color ink: chosen ? root.indigo : root.muted
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 48
        padding: 0
        focusPolicy: Qt.StrongFocus
        checkable: false
        Accessible.role: Accessible.RadioButton
        Accessible.name: label
        Accessible.checkable: true
        Accessible.checked: chosen
        onClicked: settings.callerIdMethod = key
        background: Rectangle {
            radius: 14
            color: chip.chosen ? Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.10) : "transparent"
            border.width: chip.chosen ? 1.6 : 1
            border.color: chip.chosen ? root.indigo : Qt.rgba(Theme.slate.r, Theme.slate.g, Theme.slate.b, 0.40)
            FocusRing { visible: chip.visualFocus; radius: 16 }
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8
                Icon { anchors.verticalCenter: parent.verticalCenter; name: chip.glyph; size: 20; color: chip.ink }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.label
                    color: chip.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
            }
        }
    }

    // A 40 px rounded tile with an icon on a 14 % tint.
    component Tile: Rectangle {
        property string glyph
        property color tint: root.indigo
        implicitWidth: 40
        implicitHeight: 40
        radius: 12
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
        Icon { anchors.centerIn: parent; name: parent.glyph; size: 22; color: parent.tint }
    }

    component RowTitle: Label {
        Layout.fillWidth: true
        color: Theme.text
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.Bold
    }
    component RowSubtitle: Label {
        Layout.fillWidth: true
        color: root.muted
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }

    component Spinner: Item {
        Layout.fillWidth: true
        implicitHeight: 48
        ProgressRing {
            anchors.centerIn: parent
            width: 26
            height: 26
            stroke: 2.6
            color: root.indigo
        }
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            title: "Account & Security"
            showUpgrade: true
        }

        Flickable {
            id: flick
            objectName: "settingsList"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 18 + 28
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            // Keeps the focused control in view while tabbing through the page.
            function reveal(item) {
                if (!item || !content.contains(content.mapFromItem(item, 0, 0)))
                    return
                const top = item.mapToItem(content, 0, 0).y + content.y
                const bottom = top + item.height
                if (top < contentY + 8)
                    contentY = Math.max(0, top - 24)
                else if (bottom > contentY + height - 8)
                    contentY = Math.min(contentHeight - height, bottom - height + 24)
            }
            Connections {
                target: root.Window.window
                ignoreUnknownSignals: true
                function onActiveFocusItemChanged() {
                    const item = root.Window.window ? root.Window.window.activeFocusItem : null
                    for (let p = item; p; p = p.parent)
                        if (p === content) { flick.reveal(item); return }
                }
            }

            Column {
                id: content
                x: Math.max(20, (flick.width - width) / 2)
                y: 18
                width: Math.min(flick.width - 40, 760)
                spacing: 22

                // 1. Profile
                Section {
                    title: "Profile"
                    glyph: "person_outline"

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16

                        AbstractButton {
                            id: avatar
                            objectName: "avatarButton"
                            implicitWidth: 64
                            implicitHeight: 64
                            padding: 0
                            enabled: !settings.avatarBusy
                            focusPolicy: Qt.StrongFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: "Change profile photo"
                            onClicked: settings.changeAvatar()
                            background: Item {
                                Rectangle {
                                    anchors.fill: parent
                                    radius: width / 2
                                    color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.12)
                                }
                                Label {
                                    anchors.centerIn: parent
                                    visible: !picture.ready
                                    text: settings.initials
                                    color: root.indigo
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 24
                                    font.weight: Font.ExtraBold
                                }
                                CircleImage {
                                    id: picture
                                    anchors.fill: parent
                                    source: Kit.isImageAddress(settings.avatarUrl) ? settings.avatarUrl : ""
                                }
                                FocusRing { visible: avatar.visualFocus; radius: width / 2 + 3 }
                            }
                            contentItem: Item {}
                            // The camera badge, ringed in the card colour.
                            Rectangle {
                                x: parent.width - width + 2
                                y: parent.height - height + 2
                                width: 26
                                height: 26
                                radius: 13
                                color: Theme.card
                                GradientBox {
                                    anchors.fill: parent
                                    anchors.margins: 2
                                    radius: width / 2
                                    colors: Theme.brandColors
                                }
                                Icon {
                                    anchors.centerIn: parent
                                    visible: !settings.avatarBusy
                                    name: "photo_camera"
                                    size: 13
                                    color: "white"
                                }
                                ProgressRing {
                                    anchors.centerIn: parent
                                    visible: settings.avatarBusy
                                    width: 12
                                    height: 12
                                    stroke: 1.6
                                    color: "white"
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            Label {
                                objectName: "profileName"
                                Layout.fillWidth: true
                                text: settings.displayName
                                color: Theme.text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.family: Theme.fontFamily
                                font.pixelSize: 17
                                font.weight: Font.Bold
                            }
                            Label {
                                objectName: "profileEmail"
                                Layout.fillWidth: true
                                text: settings.email
                                color: root.muted
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                            }
                        }
                    }
                    SettingsField {
                        id: nameField
                        Layout.fillWidth: true
                        fieldName: "displayNameField"
                        label: "Display name"
                        text: settings.nameText
                        onEdited: (text) => settings.nameText = text
                        onSubmitted: settings.saveName()
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        GradientButton {
                            objectName: "saveNameButton"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: "Save name"
                            icon: "save"
                            loading: settings.nameBusy
                            onClicked: settings.saveName()
                        }
                        SettingsButton {
                            objectName: "passwordButton"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.preferredHeight: 54
                            label: "Password"
                            glyph: "lock"
                            onClicked: settings.changePassword()
                        }
                    }
                }

                // 2. Caller ID
                Section {
                    title: "Caller ID"
                    glyph: "contact_phone"

                    Note {
                        textName: "callerIdText"
                        glyph: settings.callerIdState === CallerId.Verified ? "verified"
                             : settings.callerIdState === CallerId.Unverified ? "dialpad" : "info"
                        tint: settings.callerIdState === CallerId.Verified ? root.green : root.indigo
                        text: settings.callerIdText
                    }
                    GradientButton {
                        objectName: "viewPlansButton"
                        visible: settings.callerIdState === CallerId.Shared
                        Layout.fillWidth: true
                        label: "View plans"
                        icon: "workspace_premium"
                        onClicked: settings.viewPlans()
                    }
                    SettingsButton {
                        objectName: "useSharedButton"
                        visible: settings.callerIdState === CallerId.Verified
                        Layout.fillWidth: true
                        tint: root.rose
                        label: "Use shared number instead"
                        glyph: "undo"
                        enabled: !settings.callerIdBusy
                        onClicked: settings.removeCallerId()
                    }
                    RowLayout {
                        visible: settings.callerIdState === CallerId.Unverified
                        Layout.fillWidth: true
                        spacing: 10
                        MethodChip { objectName: "methodSms"; key: "sms"; glyph: "sms"; label: "Text me" }
                        MethodChip { objectName: "methodCall"; key: "call"; glyph: "phone"; label: "Call me" }
                    }
                    GradientButton {
                        objectName: "sendCodeButton"
                        visible: settings.callerIdState === CallerId.Unverified
                        Layout.fillWidth: true
                        label: settings.callerIdSendLabel
                        icon: "verified_user"
                        loading: settings.callerIdBusy
                        onClicked: settings.startCallerIdVerify()
                    }
                }

                // 3. Two-factor authentication
                Section {
                    title: "Two-factor authentication"
                    glyph: "shield"

                    Note {
                        textName: "twoFactorText"
                        glyph: settings.twoFactorOn ? "verified_user" : "gpp_maybe"
                        tint: settings.twoFactorOn ? root.green : root.amber
                        text: settings.twoFactorOn
                              ? "Two-factor is ON. Your account is protected with an authenticator app."
                              : "Add a second layer of security with an authenticator app."
                    }
                    SettingsButton {
                        objectName: "disable2faButton"
                        visible: settings.twoFactorOn
                        Layout.fillWidth: true
                        tint: root.rose
                        label: "Disable 2FA"
                        glyph: "lock_open"
                        onClicked: settings.disable2fa()
                    }
                    GradientButton {
                        objectName: "enable2faButton"
                        visible: !settings.twoFactorOn
                        Layout.fillWidth: true
                        label: "Enable two-factor"
                        icon: "shield"
                        loading: settings.twoFactorBusy
                        onClicked: settings.enable2fa()
                    }
                }

                // 4. Spending limits
                Section {
                    title: "Spending limits"
                    glyph: "speed"

                    SettingsField {
                        Layout.fillWidth: true
                        fieldName: "dailyLimitField"
                        label: "Daily spend cap ($)"
                        hint: "Blank = no limit"
                        prefix: "$ "
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: settings.dailyLimitText
                        onEdited: (text) => settings.dailyLimitText = text
                        onSubmitted: settings.saveLimits()
                    }
                    SettingsField {
                        Layout.fillWidth: true
                        Layout.topMargin: -2
                        fieldName: "lowBalanceField"
                        label: "Low-balance alert at ($)"
                        hint: "Get notified below this"
                        prefix: "$ "
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: settings.lowBalanceText
                        onEdited: (text) => settings.lowBalanceText = text
                        onSubmitted: settings.saveLimits()
                    }
                    GradientButton {
                        objectName: "saveLimitsButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 2
                        label: "Save limits"
                        icon: "save"
                        gradient: [Theme.green, Theme.cyan]
                        gradientDirection: GradientBox.Horizontal
                        loading: settings.limitsBusy
                        onClicked: settings.saveLimits()
                    }
                }

                // 5. Active sessions
                Section {
                    title: "Active sessions"
                    glyph: "devices"
                    trailing: SettingsButton {
                        objectName: "logOutOthers"
                        look: "text"
                        label: "Log out others"
                        onClicked: settings.revokeOthers()
                    }

                    Spinner { visible: !settings.sessionsReady }
                    // One Tab stop for the list; Up and Down move between its rows.
                    Column {
                        id: sessionList
                        objectName: "sessionList"
                        property int current: 0
                        readonly property int count: sessionRepeater.count
                        visible: settings.sessionsReady && count > 0
                        Layout.fillWidth: true
                        spacing: 10
                        Accessible.role: Accessible.List
                        Accessible.name: "Active sessions"
                        function focusRow(i) {
                            if (i < 0 || i >= count)
                                return
                            // Focus first: the row that loses its Tab stop must not hold the focus.
                            sessionRepeater.itemAt(i).forceActiveFocus(Qt.TabFocusReason)
                            current = i
                        }
                        Repeater {
                            id: sessionRepeater
                            model: settings.sessionRows
                            onCountChanged: if (sessionList.current >= count) sessionList.current = 0
                            delegate: Item {
                                id: sessionRow
                                required property var modelData
                                required property int index
                                objectName: "sessionRow" + index
                                width: sessionList.width
                                implicitHeight: 48
                                activeFocusOnTab: index === sessionList.current
                                Keys.onUpPressed: sessionList.focusRow(index - 1)
                                Keys.onDownPressed: sessionList.focusRow(index + 1)
                                Accessible.role: Accessible.ListItem
                                Accessible.name: modelData.title + ", " + modelData.subtitle
                                                 + (modelData.current ? ", This device" : "")
                                FocusRing { visible: sessionRow.activeFocus; radius: 12 }
                                RowLayout {
                                    anchors.fill: parent
                                    spacing: 12
                                    Tile {
                                        glyph: sessionRow.modelData.current ? "phone_android" : "devices_other"
                                        tint: sessionRow.modelData.current ? root.green : root.muted
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        RowTitle { text: sessionRow.modelData.title }
                                        RowSubtitle { text: sessionRow.modelData.subtitle }
                                    }
                                    PillTag {
                                        visible: sessionRow.modelData.current
                                        label: "This device"
                                        color: root.green
                                    }
                                }
                            }
                        }
                    }
                }

                // 6. Devices
                Section {
                    title: "Devices"
                    glyph: "devices_other"

                    Spinner { visible: !settings.devicesReady }
                    Label {
                        objectName: "noDevices"
                        visible: settings.devicesReady && deviceList.count === 0
                        text: "No registered devices."
                        color: root.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                    Column {
                        id: deviceList
                        objectName: "deviceList"
                        readonly property int count: deviceRepeater.count
                        visible: settings.devicesReady && count > 0
                        Layout.fillWidth: true
                        spacing: 10
                        function focusRow(i) {
                            if (i < 0 || i >= count)
                                return
                            deviceRepeater.itemAt(i).removeButton.forceActiveFocus(Qt.TabFocusReason)
                        }
                        Repeater {
                            id: deviceRepeater
                            model: settings.deviceRows
                            delegate: Item {
                                id: deviceRow
                                required property var modelData
                                required property int index
                                property alias removeButton: trash
                                width: deviceList.width
                                implicitHeight: 48
                                RowLayout {
                                    anchors.fill: parent
                                    spacing: 12
                                    Tile { glyph: deviceRow.modelData.icon; tint: root.indigo }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        RowTitle { text: deviceRow.modelData.title }
                                        RowSubtitle { text: deviceRow.modelData.subtitle }
                                    }
                                    // Up and Down move between the rows' remove buttons.
                                    AbstractButton {
                                        id: trash
                                        objectName: "removeDevice" + deviceRow.index
                                        implicitWidth: 40
                                        implicitHeight: 40
                                        padding: 0
                                        focusPolicy: Qt.StrongFocus
                                        Keys.onUpPressed: deviceList.focusRow(deviceRow.index - 1)
                                        Keys.onDownPressed: deviceList.focusRow(deviceRow.index + 1)
                                        Accessible.role: Accessible.Button
                                        Accessible.name: "Remove " + (deviceRow.modelData.title || "device")
                                                         + ", " + deviceRow.modelData.subtitle
                                        onClicked: settings.revokeDevice(deviceRow.modelData.id)
                                        background: Rectangle {
                                            radius: 12
                                            color: trash.down ? Qt.rgba(Theme.slate.r, Theme.slate.g, Theme.slate.b, 0.18)
                                                              : trash.hovered ? Qt.rgba(Theme.slate.r, Theme.slate.g, Theme.slate.b, 0.10)
                                                                              : "transparent"
                                            FocusRing { visible: trash.visualFocus; radius: 14 }
                                        }
                                        contentItem: Item {
                                            Icon { anchors.centerIn: parent; name: "delete_outline"; size: 22; color: root.muted }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                // 7. Calendar sync
                Section {
                    title: "Calendar sync"
                    glyph: "event_available"

                    Note {
                        textName: "calendarText"
                        glyph: settings.calendarConnected ? "check_circle" : "calendar_month"
                        tint: settings.calendarConnected ? root.green : root.indigo
                        text: settings.calendarConnected
                              ? "Google Calendar connected. Sync turns events into reminders."
                              : "Connect Google Calendar to auto-create reminders from your events."
                    }
                    RowLayout {
                        visible: settings.calendarConnected
                        Layout.fillWidth: true
                        spacing: 10
                        GradientButton {
                            objectName: "syncNowButton"
                            Layout.fillWidth: true
                            label: "Sync now"
                            icon: "sync"
                            onClicked: settings.calendarSync()
                        }
                        SettingsButton {
                            objectName: "disconnectButton"
                            Layout.preferredHeight: 54
                            tint: root.rose
                            label: "Disconnect"
                            onClicked: settings.calendarDisconnect()
                        }
                    }
                    GradientButton {
                        objectName: "connectCalendarButton"
                        visible: !settings.calendarConnected
                        Layout.fillWidth: true
                        label: "Connect Google Calendar"
                        icon: "link"
                        onClicked: settings.calendarConnect()
                    }
                }
            }
        }
    }
}
