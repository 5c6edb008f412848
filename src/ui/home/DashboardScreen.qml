import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The home screen: the greeting header, the balance carousel, the feature cards, this month's
// counters, the recent activity and the promotion banner. Pull the list down, press F5 or
// Ctrl+R, or use the refresh button to read the user again and re-fetch the cards.
Item {
    id: root
    objectName: "dashboardScreen"
    implicitWidth: 1000
    implicitHeight: 760

    DashboardController { id: dash }
    // The reach of a card's shadow (SectionCard's), the widest below the carousel.
    SoftShadow { id: cardShadow; visible: false; blur: 30; offsetY: 12 }

    // What is not on the first frame is built once it is out (or a moment later where no frame
    // comes, as for a view loaded without a window).
    // The picture of the part below the carousel (see there) waits a second more.
    property alias laterParts: lowerPicture.firstFramePassed
    LaterPicture { id: lowerPicture }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        context: Qt.WindowShortcut
        onActivated: dash.refresh()
    }

    // A feature card: a tinted tile with the icon, the title over the subtitle, a chevron.
    component FeatureCard: AbstractButton {
        id: card
        property var feature: ({})
        readonly property color tint: feature.tone === undefined ? Theme.indigo : Theme.tone(feature.tone)
        // On a narrow window the icon stands above the texts, so the title keeps its width.
        readonly property bool narrow: width < 230
        implicitHeight: narrow ? contentItem.implicitHeight + 28 : 84
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: (feature.title || "") + ". " + (feature.subtitle || "")
        implicitWidth: 240
        background: Item {
            SectionCard {
                anchors.fill: parent
                scale: card.down ? 0.98 : 1
                Behavior on scale { NumberAnimation { duration: 120 } }
            }
            FocusRing { visible: card.visualFocus; radius: Theme.cardRadius }
        }
        contentItem: GridLayout {
            columns: card.narrow ? 1 : 3
            columnSpacing: 12
            rowSpacing: 8
            Rectangle {
                Layout.leftMargin: 14
                Layout.topMargin: card.narrow ? 14 : 0
                width: 46; height: 46; radius: 14
                color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.14)
                Icon { anchors.centerIn: parent; name: card.feature.icon || "campaign"; size: 24; color: card.tint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: card.narrow ? 14 : 0
                Layout.rightMargin: card.narrow ? 14 : 0
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: card.feature.title || ""
                    color: Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                }
                Label {
                    Layout.fillWidth: true
                    text: card.feature.subtitle || ""
                    color: Theme.slate
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    font.pixelSize: 12
                }
            }
            Rectangle {
                visible: !card.narrow
                Layout.rightMargin: 14
                width: 26; height: 26; radius: 13
                color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.12)
                Icon { anchors.centerIn: parent; name: "chevron_right"; size: 18; color: card.tint }
            }
        }
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: 0
        header: StickyHeader {
            greeting: true
            showUpgrade: true
        }

        Flickable {
            id: flick
            objectName: "dashboardList"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.DragOverBounds
            readonly property real pullThreshold: 72
            onDragEnded: if (contentY < -pullThreshold) dash.refresh()
            ScrollBar.vertical: ScrollBar {}

            // The pull indicator sits above the content while pulling and while refreshing.
            BusyIndicator {
                objectName: "refreshIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(8, -flick.contentY - height - 8) + flick.contentY
                width: 36; height: 36
                visible: dash.refreshing || flick.contentY < -16
                running: visible
                opacity: dash.refreshing ? 1 : Math.min(1, -flick.contentY / flick.pullThreshold)
                Accessible.name: "Refreshing"
            }

            ColumnLayout {
                id: content
                x: Math.max(16, Math.round((flick.width - width) / 2))
                y: 12 + (dash.refreshing ? 44 : 0)
                width: Math.min(flick.width - 32, 1080)
                spacing: 18
                Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

                RowLayout {
                    Layout.fillWidth: true
                    Item { Layout.fillWidth: true }
                    HeaderIconButton {
                        objectName: "refreshButton"
                        icon.name: "refresh"
                        accessibleName: "Refresh"
                        enabled: !dash.refreshing
                        implicitWidth: 34
                        implicitHeight: 34
                        ToolTip.visible: hovered
                        ToolTip.text: "Refresh (F5)"
                        onTap: dash.refresh()
                    }
                }

                // The carousel and this month's counters fade in, so the first frame shows
                // neither: both are built once it is out, in room held at their height. Like the
                // promotion below the fold, they are named by address, so that the type loader
                // reads their files once they are built, not before the first frame.
                Loader {
                    objectName: "carouselLoader"
                    Layout.fillWidth: true
                    Layout.topMargin: -8
                    Layout.preferredHeight: item ? item.implicitHeight : 216
                    active: root.laterParts
                    Component.onCompleted: setSource("DashboardCarouselEntrance.qml", { controller: dash })
                }

                // What sits below the carousel draws from a picture of its own a second after
                // the first frame (out of the first frames, and after the entrances below): a
                // frame of the carousel's slide or of the bottom bar's pulse then copies it
                // instead of drawing every card and shadow again, where the renderer redraws the
                // whole window each frame. The picture holds only the part in view, shadows
                // included; while the list moves the cards draw directly, as a picture would be
                // drawn again on every frame.
                Item {
                    id: lowerSlot
                    Layout.fillWidth: true
                    implicitHeight: lower.implicitHeight
                    // The part of the lower content in view, as far as a card's shadow reaches,
                    // on whole pixels so that the picture is shown unscaled.
                    readonly property int reach: cardShadow.extent
                    readonly property real shownLeft: Math.max(-reach, Math.floor(-content.x - x))
                    readonly property real shownRight: Math.min(width + reach, Math.ceil(flick.width - content.x - x))
                    readonly property real shownTop: Math.max(-reach, Math.floor(flick.contentY - content.y - y))
                    readonly property real shownBottom: Math.min(height + reach,
                                                                 Math.ceil(flick.contentY + flick.height - content.y - y))
                    Item {
                        objectName: "dashboardLower"
                        x: lowerSlot.shownLeft
                        y: lowerSlot.shownTop
                        width: Math.max(0, lowerSlot.shownRight - lowerSlot.shownLeft)
                        height: Math.max(0, lowerSlot.shownBottom - lowerSlot.shownTop)
                        // Not under the software renderer, whose layers also missed some
                        // changes of the cards.
                        layer.enabled: lowerPicture.ready && !flick.moving && width > 0 && height > 0

                        ColumnLayout {
                            id: lower
                            x: -parent.x
                            y: -parent.y
                            width: lowerSlot.width
                            spacing: 18
                            GridLayout {
                                objectName: "featureGrid"
                                Layout.fillWidth: true
                                columns: 2
                                columnSpacing: 14
                                rowSpacing: 14
                                Repeater {
                                    model: dash.features
                                    FeatureCard {
                                        required property var modelData
                                        feature: modelData
                                        onClicked: dash.go(modelData.route)
                                        Layout.fillWidth: true
                                        Layout.fillHeight: true
                                        Layout.preferredWidth: 1
                                    }
                                }
                                // Keeps the columns equal when the last row holds one card.
                                Item { visible: dash.features.length % 2 === 1; Layout.fillWidth: true; Layout.preferredWidth: 1 }
                            }

                            Loader {
                                objectName: "statsLoader"
                                Layout.fillWidth: true
                                Layout.preferredHeight: item ? item.implicitHeight : 135
                                active: root.laterParts
                                Component.onCompleted: setSource("DashboardStatsEntrance.qml", { controller: dash })
                            }

                            DashboardActivityCard {
                                objectName: "activityCard"
                                Layout.fillWidth: true
                                phase: dash.activityPhase
                                rows: dash.activityRows
                                onSeeAll: dash.go("/wallet")
                            }

                            // Below the fold: built once the first frame is out.
                            Loader {
                                objectName: "promoLoader"
                                Layout.fillWidth: true
                                active: root.laterParts
                                source: "qrc:/Orvinta/widgets/kit/PromoBanner.qml"
                            }
                        }
                    }
                }
            }
        }
    }
}
