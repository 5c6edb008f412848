import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The balance carousel: one brand-gradient card per balance, swiped or auto-advanced every
// 5 seconds (450 ms, ease-out cubic, wrapping round), with a row of dots below.
// Left and Right move between pages when it has keyboard focus.
FocusScope {
    id: root
    property var items: []
    property string validity: ""
    signal addFunds()
    readonly property alias carousel: paging

    implicitWidth: 360
    implicitHeight: pages.height + 12 + dots.height
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Balances"

    BalanceCarousel {
        id: paging
        count: Math.max(1, root.items.length)
        attached: pages.width > 0 && root.items.length > 0 && root.visible
        onAdvanceRequested: (page) => root.animateTo(page)
    }

    function animateTo(page) {
        slide.stop()
        slide.toPage = page
        slide.from = pages.contentX
        slide.to = pages.originX + page * pages.width
        slide.start()
    }

    // Keeps the shown page in place when the width or the entries change.
    function snapToPage() {
        if (!slide.running && !pages.moving)
            pages.positionViewAtIndex(paging.page, ListView.Beginning)
    }
    onItemsChanged: Qt.callLater(snapToPage)

    Keys.onLeftPressed: if (paging.page > 0) animateTo(paging.page - 1)
    Keys.onRightPressed: if (paging.page < root.items.length - 1) animateTo(paging.page + 1)

    NumberAnimation {
        id: slide
        property int toPage: 0
        target: pages
        property: "contentX"
        duration: 450
        easing.type: Easing.OutCubic
        onFinished: paging.settle(slide.toPage)
    }

    ListView {
        id: pages
        objectName: "balancePages"
        width: parent.width
        height: 196
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: root.items
        interactive: root.items.length > 1
        onMovementStarted: slide.stop()
        onMovementEnded: paging.settle(Math.round((contentX - originX) / Math.max(1, width)))
        onWidthChanged: root.snapToPage()

        delegate: Item {
            id: page
            required property var modelData
            required property int index
            width: ListView.view.width
            height: ListView.view.height
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData.label + " " + modelData.value

            GradientBox {
                id: card
                anchors.fill: parent
                anchors.margins: 2
                radius: 24
                colors: Kit.brandColors
                clip: true

                // Decoration: whole, inside the card and clear of the badge above it.
                Icon { name: "account_balance_wallet"; size: 120; color: Qt.rgba(1, 1, 1, 0.08)
                       x: parent.width - 136; y: Math.max(56, parent.height - 136) }
                Icon { name: "bar_chart"; size: 96; color: Qt.rgba(1, 1, 1, 0.08)
                       x: parent.width - 236; y: parent.height - 104 }

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            text: "Available Balance"
                            color: Qt.rgba(1, 1, 1, 0.85)
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                        Rectangle {
                            width: 30; height: 30; radius: 15
                            color: Qt.rgba(1, 1, 1, 0.18)
                            Icon { anchors.centerIn: parent; name: "more_horiz"; size: 18; color: "white" }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Label {
                            Layout.maximumWidth: card.width - 40 - labelPill.width - 10
                            text: page.modelData.value
                            color: "white"
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 32
                            font.weight: Font.ExtraBold
                        }
                        Rectangle {
                            id: labelPill
                            Layout.alignment: Qt.AlignVCenter
                            width: pillText.implicitWidth + 16
                            height: 22
                            radius: 11
                            color: Qt.rgba(1, 1, 1, 0.2)
                            Label {
                                id: pillText
                                anchors.centerIn: parent
                                text: page.modelData.label
                                color: "white"
                                font.pixelSize: 11
                                font.weight: Font.Bold
                                font.letterSpacing: 0.6
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }
                    RowLayout {
                        spacing: 6
                        Icon { name: "calendar_today"; size: 15; color: Qt.rgba(1, 1, 1, 0.85); Layout.preferredWidth: 15; Layout.preferredHeight: 15 }
                        Label {
                            text: root.validity
                            color: Qt.rgba(1, 1, 1, 0.85)
                            font.pixelSize: 12
                        }
                    }
                    Item { Layout.fillHeight: true }
                    AbstractButton {
                        id: addFunds
                        objectName: "addFunds"
                        implicitWidth: fundsRow.implicitWidth + 28
                        implicitHeight: 36
                        focusPolicy: page.index === paging.page ? Qt.StrongFocus : Qt.NoFocus
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        Accessible.role: Accessible.Button
                        Accessible.name: "Add Funds"
                        onClicked: root.addFunds()
                        background: Rectangle {
                            radius: height / 2
                            color: addFunds.down ? "#EEF2FF" : "white"
                            FocusRing { visible: addFunds.visualFocus; radius: height / 2; border.color: "white" }
                        }
                        contentItem: Item {
                            Row {
                                id: fundsRow
                                anchors.centerIn: parent
                                spacing: 6
                                Icon { anchors.verticalCenter: parent.verticalCenter; name: "add"; size: 18; color: "#6366F1" }
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "Add Funds"
                                    color: "#6366F1"
                                    font.pixelSize: 14
                                    font.weight: Font.ExtraBold
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        id: dots
        anchors.top: pages.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        Repeater {
            model: root.items.length
            Rectangle {
                required property int index
                readonly property bool current: index === paging.page
                height: 8
                width: current ? 22 : 8
                radius: 4
                color: current ? "#6366F1" : Qt.rgba(0.388, 0.4, 0.945, 0.25)
                Behavior on width { NumberAnimation { duration: 250 } }
                Behavior on color { ColorAnimation { duration: 250 } }
            }
        }
    }

    FocusRing { visible: root.activeFocus && !pages.activeFocus; radius: 26 }
}
