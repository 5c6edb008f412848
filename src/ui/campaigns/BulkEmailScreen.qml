import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The bulk e-mail composer: the branding banner, recipients pasted as a list, AI drafting from
// keywords, subject and message, "Send email" and "Schedule for later".
Item {
    id: root
    objectName: "bulkEmailScreen"
    implicitWidth: 1000
    implicitHeight: 760

    BulkEmailScreenState { id: ctl }

    // A card that fades in after `delay` ms.
    component DelayedCard: SectionCard {
        id: dc
        property int delay: 0
        Layout.fillWidth: true
        opacity: 0
        SequentialAnimation on opacity {
            running: true
            PauseAnimation { duration: dc.delay }
            NumberAnimation { to: 1; duration: 300; easing.type: Easing.OutCubic }
        }
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            title: "Bulk Email"
            subtitle: "Branded campaigns via Brevo"
            showUpgrade: false
            HeaderIconButton {
                objectName: "brandingAction"
                icon.name: "palette"
                accessibleName: "Email branding"
                onTap: ctl.openBranding()
            }
        }

        Flickable {
            id: flick
            objectName: "emailList"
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
                spacing: 16

                // 1. The branding banner.
                AbstractButton {
                    id: brand
                    objectName: "brandBanner"
                    readonly property color tone: ctl.brandingCustom ? Theme.green : Theme.amber
                    Layout.fillWidth: true
                    visible: ctl.brandingReady
                    implicitHeight: brandRow.implicitHeight + 24
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: ctl.brandingText
                    onClicked: ctl.openBranding()
                    background: Rectangle {
                        radius: 16
                        color: Qt.rgba(brand.tone.r, brand.tone.g, brand.tone.b, brand.down ? 0.18 : 0.12)
                        border.width: 1
                        border.color: Qt.rgba(brand.tone.r, brand.tone.g, brand.tone.b, 0.35)
                        FocusRing { visible: brand.visualFocus; radius: 16 }
                    }
                    contentItem: Item {
                        RowLayout {
                            id: brandRow
                            anchors.fill: parent
                            anchors.leftMargin: 14
                            anchors.rightMargin: 10
                            spacing: 10
                            Icon { name: ctl.brandingCustom ? "verified" : "palette"; size: 22; color: brand.tone }
                            Label {
                                objectName: "brandBannerText"
                                Layout.fillWidth: true
                                text: ctl.brandingText
                                wrapMode: Text.Wrap
                                color: Theme.text
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            Icon { name: "chevron_right"; size: 22; color: brand.tone }
                        }
                    }
                }

                // 2. Recipients.
                DelayedCard {
                    delay: 60
                    implicitHeight: recipientsColumn.implicitHeight + topPadding + bottomPadding
                    ColumnLayout {
                        id: recipientsColumn
                        width: parent.width
                        spacing: 10
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            AppTextField {
                                id: addressField
                                objectName: "emailAddress"
                                Layout.fillWidth: true
                                label: "Add email(s)"
                                icon: "alternate_email"
                                keyboardType: Qt.ImhEmailCharactersOnly
                                text: ctl.address
                                onTextEdited: (t) => ctl.address = t
                                onSubmitted: ctl.addManual()
                            }
                            SquareIconButton {
                                objectName: "addEmail"
                                accessibleName: "Add email"
                                onTap: ctl.addManual()
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "Paste a list — separate with commas, spaces or new lines."
                            wrapMode: Text.Wrap
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 12
                        }
                        Flow {
                            objectName: "emailChips"
                            Layout.fillWidth: true
                            visible: ctl.recipients.length > 0
                            spacing: 8
                            Repeater {
                                model: ctl.recipients
                                RecipientChip {
                                    required property string modelData
                                    label: modelData
                                    onRemove: ctl.remove(modelData)
                                }
                            }
                        }
                        Label {
                            objectName: "emailCount"
                            visible: ctl.recipients.length > 0
                            text: ctl.recipientCount
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }

                // 3. Smart compose.
                DelayedCard {
                    delay: 100
                    implicitHeight: composeColumn.implicitHeight + topPadding + bottomPadding
                    ColumnLayout {
                        id: composeColumn
                        width: parent.width
                        spacing: 12
                        RowLayout {
                            spacing: 10
                            IconChip { icon: "bolt"; size: 36; radius: 12; iconSize: 20 }
                            Label {
                                text: "Smart compose"
                                color: Theme.text
                                font.pixelSize: 16
                                font.weight: Font.ExtraBold
                            }
                        }
                        AppTextField {
                            objectName: "emailKeywords"
                            Layout.fillWidth: true
                            label: "Keywords for the email"
                            icon: "sell"
                            text: ctl.keywords
                            onTextEdited: (t) => ctl.keywords = t
                            onSubmitted: ctl.draftFromKeywords()
                        }
                        GradientButton {
                            objectName: "generateEmail"
                            Layout.fillWidth: true
                            label: ctl.drafting ? "Generating…" : "Generate with AI"
                            icon: "auto_awesome"
                            loading: ctl.drafting
                            onClicked: ctl.draftFromKeywords()
                        }
                    }
                }

                // 4. Subject and message.
                DelayedCard {
                    delay: 140
                    implicitHeight: messageColumn.implicitHeight + topPadding + bottomPadding
                    ColumnLayout {
                        id: messageColumn
                        width: parent.width
                        spacing: 12
                        AppTextField {
                            objectName: "emailSubject"
                            Layout.fillWidth: true
                            label: "Subject"
                            icon: "subject"
                            text: ctl.subject
                            onTextEdited: (t) => ctl.subject = t
                        }
                        AppTextField {
                            objectName: "emailMessage"
                            Layout.fillWidth: true
                            label: "Message"
                            icon: "mail"
                            maxLines: 8
                            text: ctl.message
                            onTextEdited: (t) => ctl.message = t
                        }
                        TtsIconButton {
                            objectName: "insertSavedText"
                            label: "Insert saved text"
                            onPicked: (message) => ctl.insertSaved(message)
                        }
                    }
                }

                // 5-6. Send now, or schedule.
                GradientButton {
                    objectName: "sendEmail"
                    Layout.fillWidth: true
                    label: "Send email"
                    icon: "send"
                    loading: ctl.busy
                    onClicked: ctl.submit()
                }
                CampaignOutlineButton {
                    objectName: "scheduleEmail"
                    Layout.fillWidth: true
                    label: "Schedule for later"
                    iconName: "schedule"
                    enabled: !ctl.busy
                    onClicked: ctl.scheduleSubmit()
                }

                // 7. The outcome.
                StatusBanner {
                    id: banner
                    objectName: "emailBanner"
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

                PromoBanner { Layout.fillWidth: true }
            }
        }
    }
}
