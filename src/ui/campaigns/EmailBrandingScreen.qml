import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The e-mail branding editor: a live preview of the branded template, the sender, the logo, the
// two brand colours, the contact details and footer, and "Save branding".
Item {
    id: root
    objectName: "emailBrandingScreen"
    implicitWidth: 1000
    implicitHeight: 760

    EmailBrandingScreenState { id: ctl }

    readonly property bool logoShown: ctl.logoSource !== "" && logoImage.status !== Image.Error

    // A small upper-case caption with 10 px below it.
    component Caption: Label {
        Layout.fillWidth: true
        Layout.bottomMargin: -2 // 10 px above the next item in a 12 px column
        Layout.topMargin: 6
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 0.8
        font.capitalization: Font.AllUppercase
        color: Theme.onSurfaceVariant
    }

    // One row of the nine colour circles, bound to a colour text.
    component Swatches: RowLayout {
        id: sw
        property string caption
        property int selected: -1
        signal pick(string colour)
        Layout.fillWidth: true
        spacing: 0
        Label {
            Layout.preferredWidth: 64
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 6
            text: sw.caption
            color: Theme.text
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Flow {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: ctl.swatches
                AbstractButton {
                    id: dot
                    required property string modelData
                    required property int index
                    readonly property bool chosen: sw.selected === index
                    objectName: "swatch" + sw.caption + index
                    width: 30
                    height: 30
                    focusPolicy: Qt.StrongFocus
                    checkable: false
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: sw.caption + " colour " + modelData
                    Accessible.checked: chosen
                    onClicked: sw.pick(modelData)
                    // A swatch as dark (or light) as the card keeps a hairline edge; the ring is
                    // drawn in the text colour, so it shows on either theme's card.
                    readonly property bool likeCard: Math.abs(Qt.color(modelData).hslLightness - Theme.card.hslLightness) < 0.15
                    background: Rectangle {
                        radius: 15
                        color: dot.modelData
                        border.width: dot.chosen ? 2.5 : dot.likeCard ? 1 : 0
                        border.color: dot.chosen ? Theme.text : Theme.outline
                        FocusRing { visible: dot.visualFocus; radius: 18 }
                    }
                    contentItem: Item {
                        Icon { anchors.centerIn: parent; visible: dot.chosen; name: "check"; size: 16; color: "white" }
                    }
                }
            }
        }
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            title: "Email Branding"
            subtitle: "Your sender identity & template look"
            showUpgrade: true
        }

        BusyIndicator {
            objectName: "brandingLoading"
            anchors.centerIn: parent
            visible: ctl.loading
            running: visible
            Accessible.name: "Loading"
        }

        Flickable {
            id: flick
            objectName: "brandingList"
            anchors.fill: parent
            visible: !ctl.loading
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
                spacing: 18

                // The live preview.
                SectionCard {
                    objectName: "brandingPreview"
                    Layout.fillWidth: true
                    padding: 0
                    implicitHeight: previewColumn.implicitHeight
                    ColumnLayout {
                        id: previewColumn
                        width: parent.width
                        spacing: 0
                        GradientBox {
                            Layout.fillWidth: true
                            Layout.preferredHeight: bandContent.implicitHeight + 36
                            radius: Theme.cardRadius
                            squareBottom: true
                            direction: GradientBox.Diagonal
                            colors: [ctl.primary, ctl.accent]
                            Item {
                                id: bandContent
                                x: 18
                                y: 18
                                width: parent.width - 36
                                implicitHeight: root.logoShown ? 34 : bandName.implicitHeight
                                Image {
                                    id: bandLogo
                                    visible: root.logoShown
                                    height: 34
                                    fillMode: Image.PreserveAspectFit
                                    source: ctl.logoSource
                                    sourceSize.height: 68
                                    asynchronous: true
                                    Accessible.name: "Logo"
                                }
                                Label {
                                    id: bandName
                                    objectName: "previewName"
                                    visible: !root.logoShown
                                    width: parent.width
                                    text: ctl.previewName
                                    color: "white"
                                    font.pixelSize: 20
                                    font.weight: Font.Bold
                                    elide: Text.ElideRight
                                }
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            Layout.margins: 18
                            text: "Your message preview — recipients see this branded template around the email you compose."
                            wrapMode: Text.Wrap
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 14
                        }
                        RowLayout {
                            Layout.leftMargin: 18
                            Layout.rightMargin: 18
                            Layout.bottomMargin: 18
                            spacing: 8
                            Rectangle { width: 8; height: 8; radius: 4; color: ctl.primary }
                            Label {
                                objectName: "previewFooterName"
                                Layout.fillWidth: true
                                text: ctl.previewName
                                color: ctl.primary
                                font.pixelSize: 12
                                font.weight: Font.Bold
                                elide: Text.ElideRight
                            }
                        }
                    }
                }

                SectionCard {
                    Layout.fillWidth: true
                    implicitHeight: form.implicitHeight + topPadding + bottomPadding
                    ColumnLayout {
                        id: form
                        width: parent.width
                        spacing: 12

                        Caption { text: "Sender" }
                        AppTextField {
                            objectName: "brandName"
                            Layout.fillWidth: true
                            label: "Brand / sender name"
                            icon: "badge"
                            text: ctl.brandName
                            onTextEdited: (t) => ctl.brandName = t
                        }
                        AppTextField {
                            objectName: "replyTo"
                            Layout.fillWidth: true
                            label: ctl.replyToLabel
                            icon: "alternate_email"
                            keyboardType: Qt.ImhEmailCharactersOnly
                            text: ctl.replyTo
                            onTextEdited: (t) => ctl.replyTo = t
                        }

                        Caption { text: "Logo" }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            Rectangle {
                                width: 64
                                height: 64
                                radius: 14
                                clip: true
                                color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.08)
                                border.width: 1
                                border.color: Theme.line
                                Image {
                                    id: logoImage
                                    anchors.fill: parent
                                    anchors.margins: 1
                                    visible: ctl.logoUrl !== "" && status === Image.Ready
                                    source: ctl.logoSource
                                    fillMode: Image.PreserveAspectCrop
                                    sourceSize.width: 128
                                    sourceSize.height: 128
                                    asynchronous: true
                                }
                                Icon {
                                    anchors.centerIn: parent
                                    visible: !logoImage.visible && logoImage.status !== Image.Loading
                                    name: ctl.logoUrl === "" ? "image" : "broken_image"
                                    size: 28
                                    color: Theme.onSurfaceVariant
                                }
                            }
                            CampaignOutlineButton {
                                objectName: "uploadLogo"
                                label: ctl.uploading ? "Uploading…" : ctl.logoButtonText
                                iconName: "upload"
                                busy: ctl.uploading
                                enabled: !ctl.uploading
                                onClicked: ctl.uploadLogo()
                            }
                            AbstractButton {
                                id: deleteLogo
                                objectName: "deleteLogo"
                                visible: ctl.logoUrl !== ""
                                width: 40
                                height: 40
                                focusPolicy: Qt.StrongFocus
                                Accessible.role: Accessible.Button
                                Accessible.name: "Remove logo"
                                onClicked: ctl.removeLogo()
                                background: Rectangle {
                                    radius: 20
                                    color: deleteLogo.down || deleteLogo.hovered ? Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.12) : "transparent"
                                    FocusRing { visible: deleteLogo.visualFocus; radius: 20 }
                                }
                                contentItem: Item { Icon { anchors.centerIn: parent; name: "delete"; size: 22; color: Theme.rose } }
                            }
                            Item { Layout.fillWidth: true }
                        }

                        Caption { text: "Brand colours" }
                        Swatches {
                            caption: "Primary"
                            selected: ctl.primaryIndex
                            onPick: (c) => ctl.primaryColor = c
                        }
                        Swatches {
                            caption: "Accent"
                            selected: ctl.accentIndex
                            onPick: (c) => ctl.accentColor = c
                        }

                        Caption { text: "Contact & footer" }
                        AppTextField {
                            objectName: "contactPhone"
                            Layout.fillWidth: true
                            label: "Contact phone"
                            icon: "call"
                            keyboardType: Qt.ImhDialableCharactersOnly
                            text: ctl.contactPhone
                            onTextEdited: (t) => ctl.contactPhone = t
                        }
                        AppTextField {
                            objectName: "contactAddress"
                            Layout.fillWidth: true
                            label: "Address"
                            icon: "location_on"
                            text: ctl.contactAddress
                            onTextEdited: (t) => ctl.contactAddress = t
                        }
                        AppTextField {
                            objectName: "website"
                            Layout.fillWidth: true
                            label: "Website"
                            icon: "language"
                            keyboardType: Qt.ImhUrlCharactersOnly
                            text: ctl.website
                            onTextEdited: (t) => ctl.website = t
                        }
                        AppTextField {
                            objectName: "signature"
                            Layout.fillWidth: true
                            label: "Email signature"
                            icon: "draw"
                            maxLines: 2
                            text: ctl.signature
                            onTextEdited: (t) => ctl.signature = t
                        }
                        AppTextField {
                            objectName: "footerNote"
                            Layout.fillWidth: true
                            label: "Footer note (e.g. unsubscribe text)"
                            icon: "notes"
                            maxLines: 2
                            text: ctl.footerNote
                            onTextEdited: (t) => ctl.footerNote = t
                        }
                    }
                }

                StatusBanner {
                    objectName: "brandingLoadFailed"
                    Layout.fillWidth: true
                    visible: ctl.loadFailed
                    ok: false
                    message: "Your branding could not be loaded, so saving is off. Open this page again to retry."
                }

                GradientButton {
                    objectName: "saveBranding"
                    Layout.fillWidth: true
                    label: "Save branding"
                    icon: "save"
                    loading: ctl.saving
                    enabled: !ctl.loadFailed
                    onClicked: ctl.save()
                }
            }
        }
    }
}
