import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/onboarding": the first-run pages; hands over to registration or sign-in.
Item {
    id: root
    objectName: "onboardingScreen"

    OnboardingScreenState { id: ctl }

    // Only the first page is on the first frame; the other four are built once it is out
    // (or a moment later where no frame comes, as for a view loaded without a window).
    property alias laterPages: firstFrame.passed
    FirstFrameWatch { id: firstFrame }

    component HeroBadge: GradientBox {
        id: badge
        property string iconName: ""
        width: 88
        height: 88
        radius: 26
        direction: GradientBox.Diagonal
        AuthIcon {
            anchors.centerIn: parent
            name: badge.iconName
            size: 44
            color: "white"
        }
    }

    // The common frame of a page: badge, title, body and the page's own content, with the
    // entrance effects each time the page comes into view.
    component StepShell: Flickable {
        id: shell
        property bool current: false
        property string iconName: ""
        // The badge's gradient, top-left to bottom-right; the brand gradient unless a page says otherwise.
        property var colors: Theme.brandColors
        property string title: ""
        property string body: ""
        // The page's own content below the body, a column of rows 12 apart.
        property Component features: null
        // Whether the content may exist yet. The first page's starts its entrance fully
        // transparent, so its first frame shows none of it: it is built once that frame is out.
        property bool built: true
        contentWidth: width
        contentHeight: shellColumn.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // The entrance's state lives here, so the entrance runs on time with or without the content.
        property real badgeScale: 1
        property real badgeOpacity: 1
        property real titleOpacity: 1
        property real titleShift: 0
        property real bodyOpacity: 1
        property real extraOpacity: 1

        onCurrentChanged: if (current) entrance.restart()
        Component.onCompleted: if (current) entrance.restart()

        Loader {
            id: shellColumn
            width: shell.width
            active: shell.built
            sourceComponent: ColumnLayout {
                spacing: 0
                HeroBadge {
                    Layout.topMargin: 24
                    Layout.alignment: Qt.AlignHCenter
                    iconName: shell.iconName
                    colors: shell.colors
                    scale: shell.badgeScale
                    opacity: shell.badgeOpacity
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    text: shell.title
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.text
                    font.pixelSize: 26
                    font.weight: Font.ExtraBold
                    opacity: shell.titleOpacity
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    transform: Translate { y: shell.titleShift }
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                    text: shell.body
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.slate
                    font.pixelSize: 15
                    opacity: shell.bodyOpacity
                }
                Loader {
                    Layout.fillWidth: true
                    Layout.topMargin: 22
                    opacity: shell.extraOpacity
                    sourceComponent: shell.features
                }
            }
        }

        SequentialAnimation {
            id: entrance
            ScriptAction {
                script: {
                    shell.badgeScale = 0.85; shell.badgeOpacity = 0
                    shell.titleOpacity = 0; shell.titleShift = 14
                    shell.bodyOpacity = 0; shell.extraOpacity = 0
                }
            }
            ParallelAnimation {
                NumberAnimation { target: shell; property: "badgeScale"; to: 1; duration: 480; easing.type: Easing.OutBack }
                NumberAnimation { target: shell; property: "badgeOpacity"; to: 1; duration: 480 }
                SequentialAnimation {
                    PauseAnimation { duration: 80 }
                    ParallelAnimation {
                        NumberAnimation { target: shell; property: "titleOpacity"; to: 1; duration: 300 }
                        NumberAnimation { target: shell; property: "titleShift"; to: 0; duration: 300; easing.type: Easing.OutCubic }
                    }
                }
                SequentialAnimation {
                    PauseAnimation { duration: 150 }
                    NumberAnimation { target: shell; property: "bodyOpacity"; to: 1; duration: 300 }
                }
                SequentialAnimation {
                    PauseAnimation { duration: 220 }
                    NumberAnimation { target: shell; property: "extraOpacity"; to: 1; duration: 300 }
                }
            }
        }
    }

    component FeatureItem: RowLayout {
        id: feature
        property string iconName: ""
        property color tint: Theme.indigo
        property string title: ""
        property string subtitle: ""
        Layout.fillWidth: true
        spacing: 14
        Rectangle {
            width: 46
            height: 46
            radius: 14
            color: Qt.rgba(feature.tint.r, feature.tint.g, feature.tint.b, 0.12)
            AuthIcon { anchors.centerIn: parent; name: feature.iconName; size: 22; color: feature.tint }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label { text: feature.title; color: Theme.text; font.pixelSize: 15; font.weight: Font.Bold }
            Label {
                Layout.fillWidth: true
                text: feature.subtitle
                wrapMode: Text.Wrap
                color: Theme.slate
                font.pixelSize: 13
            }
        }
    }

    component Bullet: RowLayout {
        id: bullet
        property string text: ""
        Layout.fillWidth: true
        spacing: 10
        AuthIcon { name: "check_circle"; size: 20; color: Theme.indigo }
        Label {
            Layout.fillWidth: true
            text: bullet.text
            wrapMode: Text.Wrap
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
    }

    component InterestCard: AbstractButton {
        id: card
        property string iconName: ""
        property color tint: Theme.indigo
        property string title: ""
        property string subtitle: ""
        property bool addon: false
        property bool selected: false
        Layout.fillWidth: true
        implicitHeight: 74
        focusPolicy: Qt.StrongFocus
        font.capitalization: Font.MixedCase
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.name: title + (addon ? ", add-on" : "") + ", " + subtitle
        background: Rectangle {
            radius: 16
            color: Theme.card
            border.width: card.selected ? 1.6 : (card.visualFocus ? 2 : 1)
            border.color: card.selected || card.visualFocus ? Theme.indigo : Theme.line
            Behavior on border.color { ColorAnimation { duration: 160 } }
        }
        contentItem: RowLayout {
            spacing: 14
            Rectangle {
                Layout.leftMargin: 12
                width: 44
                height: 44
                radius: 13
                color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.12)
                AuthIcon { anchors.centerIn: parent; name: card.iconName; size: 22; color: card.tint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: 8
                    Label { text: card.title; color: Theme.text; font.pixelSize: 15; font.weight: Font.Bold }
                    Rectangle {
                        visible: card.addon
                        radius: 8
                        color: Qt.rgba(Theme.orange.r, Theme.orange.g, Theme.orange.b, 0.14)
                        implicitWidth: pill.implicitWidth + 12
                        implicitHeight: pill.implicitHeight + 4
                        Label {
                            id: pill
                            anchors.centerIn: parent
                            text: "Add-on"
                            color: Theme.orange
                            font.pixelSize: 11
                            font.weight: Font.Bold
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: card.subtitle
                    elide: Text.ElideRight
                    color: Theme.slate
                    font.pixelSize: 13
                }
            }
            AuthIcon {
                Layout.rightMargin: 14
                name: card.selected ? "check_box" : "check_box_outline_blank"
                size: 24
                color: card.selected ? Theme.indigo : Theme.slate
            }
        }
    }

    PageBackground {
        anchors.fill: parent
    }

    ColumnLayout {
        id: column
        width: Math.min(520, root.width - 40)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 20
        anchors.bottomMargin: 20
        spacing: 0

        AuthLogo {
            Layout.alignment: Qt.AlignLeft
            size: 34
        }

        // The progress bar: five segments, filled up to the current page.
        RowLayout {
            objectName: "onboardingProgress"
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 6
            Accessible.role: Accessible.ProgressBar
            Accessible.name: "Step " + (ctl.page + 1) + " of " + ctl.count
            Repeater {
                model: ctl.count
                Rectangle {
                    readonly property bool filled: index <= ctl.page
                    Layout.fillWidth: true
                    height: 5
                    radius: 3
                    color: Theme.line
                    Rectangle {
                        anchors.fill: parent
                        radius: 3
                        opacity: parent.filled ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 280 } }
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Theme.indigo }
                            GradientStop { position: 0.5; color: Theme.violet }
                            GradientStop { position: 1; color: Theme.magenta }
                        }
                    }
                }
            }
        }

        SwipeView {
            id: pages
            objectName: "onboardingPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            focusPolicy: Qt.NoFocus
            activeFocusOnTab: false
            Component.onCompleted: {
                contentItem.highlightMoveDuration = 320
                contentItem.highlightMoveVelocity = -1
            }

            // "Continue" and "Back" slide over 320 ms, easing out cubically; `page` follows once
            // the view has settled, after a button's move as after a swipe.
            function moveTo(index) {
                const target = itemAt(index)
                if (!target)
                    return
                move.index = index
                move.stop()
                contentItem.highlightRangeMode = ListView.NoHighlightRange
                move.from = contentItem.contentX
                move.to = target.x
                move.start()
            }
            NumberAnimation {
                id: move
                property int index: 0
                target: pages.contentItem
                property: "contentX"
                duration: 320
                easing.type: Easing.OutCubic
                onFinished: {
                    pages.currentIndex = index
                    pages.contentItem.highlightRangeMode = ListView.StrictlyEnforceRange
                    ctl.page = index
                }
            }
            Connections {
                target: ctl
                function onMoveRequested(page) { root.laterPages = true; pages.moveTo(page) }
                function onPageChanged() {
                    root.laterPages = true
                    if (!move.running && pages.currentIndex !== ctl.page)
                        pages.currentIndex = ctl.page
                }
            }
            Connections {
                target: pages.contentItem
                function onMovementEnded() { ctl.page = pages.currentIndex }
            }

            StepShell {
                current: SwipeView.isCurrentItem
                iconName: "graphic_eq"
                colors: Theme.logoColors
                title: "Welcome to Orvinta"
                body: "One platform to reach your audience by voice, SMS and email — with AI drafting and real delivery tracking."
                built: root.laterPages
                features: ColumnLayout {
                    spacing: 12
                    FeatureItem { iconName: "campaign"; tint: Theme.indigo; title: "Voice Calls"; subtitle: "Automated calls & text-to-speech at scale" }
                    FeatureItem { iconName: "sms"; tint: Theme.green; title: "Bulk SMS"; subtitle: "Carrier-grade delivery across 54+ countries" }
                    FeatureItem { iconName: "alternate_email"; tint: Theme.orange; title: "Bulk Email"; subtitle: "Branded campaigns from the same dashboard" }
                }
            }
            Loader {
                id: voicePage
                readonly property bool shown: SwipeView.isCurrentItem
                active: root.laterPages
                sourceComponent: StepShell {
                    current: voicePage.shown
                    iconName: "campaign"
                    title: "Reach everyone by voice"
                    body: "Broadcast automated voice calls and text-to-speech to thousands of contacts — with scheduling and live status."
                    features: ColumnLayout {
                        spacing: 12
                        Bullet { text: "Upload or record once, call many" }
                        Bullet { text: "Live ringing → answered → ended status" }
                        Bullet { text: "Schedule campaigns for the perfect time" }
                    }
                }
            }
            Loader {
                id: smsPage
                readonly property bool shown: SwipeView.isCurrentItem
                active: root.laterPages
                sourceComponent: StepShell {
                    current: smsPage.shown
                    iconName: "sms"
                    colors: [Theme.green, "#06B6D4"] // literal: the SMS page's cyan
                    title: "Bulk SMS"
                    body: "Send OTPs, alerts and marketing campaigns with carrier-grade delivery across 54+ countries."
                    features: ColumnLayout {
                        spacing: 12
                        Bullet { text: "Local African routes + global reach" }
                        Bullet { text: "Delivery reports on every message" }
                        Bullet { text: "AI drafting to write faster" }
                    }
                }
            }
            Loader {
                id: emailPage
                readonly property bool shown: SwipeView.isCurrentItem
                active: root.laterPages
                sourceComponent: StepShell {
                    current: emailPage.shown
                    iconName: "alternate_email"
                    colors: [Theme.orange, Theme.lightOrange]
                    title: "Bulk Email"
                    body: "Run branded email campaigns alongside your voice and SMS — all from one dashboard."
                    features: ColumnLayout {
                        spacing: 12
                        Bullet { text: "Your brand, logo and reply-to" }
                        Bullet { text: "Schedule and track opens" }
                        Bullet { text: "Import contacts in a tap" }
                    }
                }
            }
            Loader {
                id: interestsPage
                readonly property bool shown: SwipeView.isCurrentItem
                active: root.laterPages
                sourceComponent: StepShell {
                    current: interestsPage.shown
                    iconName: "interests"
                    title: "What are you interested in?"
                    body: "Pick what you plan to use — you can change your mind anytime. Add-ons are set up right after you sign in."
                    features: ColumnLayout {
                        spacing: 12
                        InterestCard {
                            objectName: "onboardingInterestVoice"
                            // Tab reaches the cards only while their page is shown.
                            focusPolicy: ctl.page === 4 ? Qt.StrongFocus : Qt.NoFocus
                            iconName: "campaign"; tint: Theme.indigo; title: "Voice Calls"
                            subtitle: "Automated voice broadcasts & TTS"
                            selected: ctl.interests.indexOf("voice") >= 0
                            onClicked: ctl.toggle("voice")
                        }
                        InterestCard {
                            objectName: "onboardingInterestSms"
                            focusPolicy: ctl.page === 4 ? Qt.StrongFocus : Qt.NoFocus
                            iconName: "sms"; tint: Theme.green; title: "Bulk SMS"; addon: true
                            subtitle: "OTPs, alerts and SMS campaigns"
                            selected: ctl.interests.indexOf("sms") >= 0
                            onClicked: ctl.toggle("sms")
                        }
                        InterestCard {
                            objectName: "onboardingInterestEmail"
                            focusPolicy: ctl.page === 4 ? Qt.StrongFocus : Qt.NoFocus
                            iconName: "alternate_email"; tint: Theme.orange; title: "Bulk Email"; addon: true
                            subtitle: "Branded email campaigns"
                            selected: ctl.interests.indexOf("email") >= 0
                            onClicked: ctl.toggle("email")
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 12
            Button {
                id: backButton
                objectName: "onboardingBack"
                visible: ctl.showBack
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                implicitHeight: 54
                flat: true
                font.capitalization: Font.MixedCase
                Accessible.name: "Back"
                onClicked: ctl.back()
                contentItem: RowLayout {
                    spacing: 6
                    Item { Layout.fillWidth: true }
                    AuthIcon { name: "arrow_back"; size: 20; color: Theme.slate }
                    Label { text: "Back"; color: Theme.slate; font.pixelSize: 15; font.weight: Font.Bold }
                    Item { Layout.fillWidth: true }
                }
                background: Rectangle {
                    radius: 16
                    color: "transparent"
                    border.width: backButton.visualFocus ? 2 : 1
                    border.color: backButton.visualFocus ? Theme.indigo : Theme.line
                }
            }
            GradientButton {
                objectName: "onboardingNext"
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                label: ctl.mainLabel
                icon: "arrow_forward"
                enabled: ctl.canContinue
                onClicked: ctl.next()
            }
        }
        Label {
            objectName: "onboardingHint"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            visible: ctl.showHint
            text: "Select at least one to continue"
            color: Theme.slate
            font.pixelSize: 13
        }
        AbstractButton {
            id: loginLine
            objectName: "onboardingLogin"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 14
            focusPolicy: Qt.StrongFocus
            font.capitalization: Font.MixedCase
            Accessible.role: Accessible.Link
            Accessible.name: "Already have an account? Log in"
            onClicked: ctl.goLogin()
            background: null
            contentItem: Row {
                Label { text: "Already have an account? "; color: Theme.slate; font.pixelSize: 14 }
                Label {
                    text: "Log in"
                    color: Theme.indigo
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    font.underline: loginLine.visualFocus
                }
            }
        }
    }
}
