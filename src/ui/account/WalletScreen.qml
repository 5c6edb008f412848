import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The wallet: the balance carousel, quick actions, the account summary, the five most recent
// movements and the payment method. Pull the list down, press F5 or Ctrl+R, or use the refresh
// button to read the user and the movements again.
Item {
    id: root
    objectName: "walletScreen"
    implicitWidth: 1000
    implicitHeight: 760

    WalletScreenState { id: wallet }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        context: Qt.WindowShortcut
        onActivated: wallet.refresh()
    }

    // A heading with an optional link ("View Details", "See All") at the right.
    component CardHeading: RowLayout {
        id: heading
        property string title
        property string link
        property string linkName
        signal linkClicked()
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: heading.title
            color: Theme.text
            font.pixelSize: 17
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        AbstractButton {
            id: linkButton
            objectName: heading.linkName
            visible: heading.link !== ""
            implicitWidth: linkRow.implicitWidth + 12
            implicitHeight: 30
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: heading.link
            onClicked: heading.linkClicked()
            background: FocusRing { visible: linkButton.visualFocus; radius: 8; anchors.margins: 0 }
            contentItem: Item {
                Row {
                    id: linkRow
                    anchors.centerIn: parent
                    spacing: 4
                    Label { anchors.verticalCenter: parent.verticalCenter; text: heading.link; color: Theme.indigo
                            font.pixelSize: 13; font.weight: Font.Bold }
                    Icon { anchors.verticalCenter: parent.verticalCenter; name: "arrow_forward"; size: 16; color: Theme.indigo }
                }
            }
        }
    }

    // A thin vertical line between columns.
    component ColumnLine: Rectangle {
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        color: Theme.line
    }

    // One quick action: a coloured tile with a white icon over its label; the column is the target.
    component QuickAction: AbstractButton {
        id: action
        property string glyph
        property color tint
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: actionColumn.implicitHeight + 16
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        background: Rectangle {
            radius: 14
            color: action.hovered ? Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.04) : "transparent"
            FocusRing { visible: action.visualFocus; radius: 14; gap: 0 }
        }
        contentItem: Item {
            ColumnLayout {
                id: actionColumn
                anchors.centerIn: parent
                width: parent.width
                spacing: 8
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 46; height: 46; radius: 14
                    color: action.tint
                    scale: action.down ? 0.94 : 1
                    Behavior on scale { NumberAnimation { duration: 120 } }
                    Icon { anchors.centerIn: parent; name: action.glyph; size: 22; color: "white" }
                }
                Label {
                    Layout.fillWidth: true
                    text: action.text
                    color: Theme.text
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    // One column of the summary: the muted label over the amount in the column's colour.
    component SummaryColumn: ColumnLayout {
        id: col
        property string label
        property string value
        property color tint
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: label + " " + value
        Label {
            Layout.fillWidth: true
            text: col.label
            color: Theme.slate
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 12
        }
        Label {
            Layout.fillWidth: true
            text: col.value
            color: col.tint
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            font.pixelSize: 17
            font.weight: Font.ExtraBold
        }
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: 1
        header: StickyHeader {
            title: "Wallet"
            subtitle: "Balances, top-ups & transactions"
            showUpgrade: true
        }

        Flickable {
            id: flick
            objectName: "walletList"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.DragOverBounds
            readonly property real pullThreshold: 72
            onDragEnded: if (contentY < -pullThreshold) wallet.refresh()
            ScrollBar.vertical: ScrollBar {}

            BusyIndicator {
                objectName: "refreshIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(8, -flick.contentY - height - 8) + flick.contentY
                width: 36; height: 36
                visible: wallet.refreshing || flick.contentY < -16
                running: visible
                opacity: wallet.refreshing ? 1 : Math.min(1, -flick.contentY / flick.pullThreshold)
                Accessible.name: "Refreshing"
            }

            ColumnLayout {
                id: content
                x: Math.max(16, (flick.width - width) / 2)
                y: 12 + (wallet.refreshing ? 44 : 0)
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
                        enabled: !wallet.refreshing
                        implicitWidth: 34
                        implicitHeight: 34
                        ToolTip.visible: hovered
                        ToolTip.text: "Refresh (F5)"
                        onTap: wallet.refresh()
                    }
                }

                WalletCarousel {
                    id: carousel
                    objectName: "walletCarousel"
                    Layout.fillWidth: true
                    Layout.topMargin: -8
                    items: wallet.balances
                    onAddFunds: wallet.openAddFunds()
                    onRedeem: wallet.openRedeem()
                    opacity: 0
                    transform: Translate { id: carouselShift; y: carousel.height * 0.08 }
                    ParallelAnimation {
                        running: true
                        NumberAnimation { target: carousel; property: "opacity"; to: 1; duration: 350; easing.type: Easing.OutCubic }
                        NumberAnimation { target: carouselShift; property: "y"; to: 0; duration: 350; easing.type: Easing.OutCubic }
                    }
                }

                SectionCard {
                    Layout.fillWidth: true
                    padding: 12
                    RowLayout {
                        width: parent.width
                        spacing: 6
                        QuickAction { objectName: "actionAddFunds"; text: "Add Funds"; glyph: "arrow_downward"; tint: Theme.indigo; onClicked: wallet.openAddFunds() }
                        ColumnLine {}
                        QuickAction { objectName: "actionRedeem"; text: "Redeem"; glyph: "redeem"; tint: Theme.green; onClicked: wallet.openRedeem() }
                        ColumnLine {}
                        QuickAction { objectName: "actionHistory"; text: "History"; glyph: "receipt"; tint: Theme.orange; onClicked: wallet.go("/billing") }
                        ColumnLine {}
                        QuickAction { objectName: "actionPlans"; text: "Plans"; glyph: "workspace_premium"; tint: Theme.cyan; onClicked: wallet.go("/plans") }
                    }
                }

                SectionCard {
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        spacing: 14
                        CardHeading {
                            title: "Account Summary"
                            link: "View Details"
                            linkName: "viewDetails"
                            onLinkClicked: wallet.go("/billing")
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            Rectangle {
                                width: 46; height: 46; radius: 14
                                color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.14)
                                Icon { anchors.centerIn: parent; name: "account_balance_wallet"; size: 24; color: Theme.indigo }
                            }
                            SummaryColumn { objectName: "mainBalance"; label: "Main Balance"; value: wallet.mainBalance; tint: Theme.indigo }
                            ColumnLine {}
                            SummaryColumn { objectName: "totalCredits"; label: "Total Credits"; value: wallet.totalCredits; tint: Theme.green }
                            ColumnLine {}
                            SummaryColumn { objectName: "totalDebits"; label: "Total Debits"; value: wallet.totalDebits; tint: Theme.rose }
                        }
                    }
                }

                SectionCard {
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        spacing: 10
                        CardHeading {
                            title: "Recent Transactions"
                            link: "See All"
                            linkName: "seeAll"
                            onLinkClicked: wallet.go("/billing")
                        }
                        BusyIndicator {
                            Layout.alignment: Qt.AlignHCenter
                            visible: wallet.txPhase === ListPhase.Loading
                            running: visible
                            Accessible.name: "Loading transactions"
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 8
                            Layout.bottomMargin: 8
                            visible: wallet.txPhase === ListPhase.Error || wallet.txPhase === ListPhase.Empty
                            text: wallet.txPhase === ListPhase.Error ? "Could not load transactions." : "No transactions yet."
                            color: Theme.slate
                        }
                        ListView {
                            id: txList
                            objectName: "transactions"
                            Layout.fillWidth: true
                            Layout.preferredHeight: contentHeight
                            visible: wallet.txPhase === ListPhase.List
                            interactive: false
                            activeFocusOnTab: count > 0
                            keyNavigationEnabled: true
                            currentIndex: -1
                            onActiveFocusChanged: if (activeFocus && currentIndex < 0) currentIndex = 0
                            Accessible.role: Accessible.List
                            Accessible.name: "Recent Transactions"
                            model: wallet.txPhase === ListPhase.List ? wallet.txRows : []
                            delegate: Item {
                                id: row
                                required property var modelData
                                required property int index
                                width: ListView.view ? ListView.view.width : 0
                                implicitHeight: 62
                                height: implicitHeight
                                Accessible.role: Accessible.ListItem
                                Accessible.name: modelData.label + ", " + modelData.date + ", " + modelData.amount
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 10
                                    color: "transparent"
                                    border.width: row.ListView.isCurrentItem && txList.activeFocus ? 2 : 0
                                    border.color: Theme.indigo
                                }
                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 4
                                    anchors.rightMargin: 4
                                    spacing: 12
                                    Rectangle {
                                        width: 42; height: 42; radius: 13
                                        readonly property color tint: Theme.tone(row.modelData.tone)
                                        color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
                                        Icon { anchors.centerIn: parent; name: row.modelData.icon; size: 22; color: parent.tint }
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 3
                                        Label {
                                            Layout.fillWidth: true
                                            text: row.modelData.label
                                            color: Theme.text
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font.pixelSize: 14
                                            font.weight: Font.Bold
                                        }
                                        Label { text: row.modelData.date; color: Theme.slate; font.pixelSize: 12 }
                                    }
                                    Label {
                                        text: row.modelData.amount
                                        color: Theme.tone(row.modelData.amountTone)
                                        font.pixelSize: 14
                                        font.weight: Font.ExtraBold
                                    }
                                }
                                Rectangle {
                                    visible: row.index < txList.count - 1
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.bottom: parent.bottom
                                    height: 1
                                    color: Theme.line
                                }
                            }
                        }
                    }
                }

                SectionCard {
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        spacing: 14
                        CardHeading { title: "Payment Method" }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            Rectangle {
                                width: 46; height: 46; radius: 14
                                color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.14)
                                Icon { anchors.centerIn: parent; name: "lock"; size: 22; color: Theme.indigo }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 3
                                Label {
                                    Layout.fillWidth: true
                                    text: "Card payment via Paystack"
                                    color: Theme.text
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: "Visa \u00B7 Mastercard \u00B7 Verve \u2014 secure checkout"
                                    color: Theme.slate
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 12
                                }
                            }
                        }
                        AbstractButton {
                            id: cardButton
                            objectName: "addFundsWithCard"
                            Layout.fillWidth: true
                            implicitHeight: 48
                            text: "Add funds with card"
                            focusPolicy: Qt.StrongFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: text
                            onClicked: wallet.openAddFunds()
                            background: Rectangle {
                                radius: 14
                                color: cardButton.hovered ? Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.06) : "transparent"
                                border.width: 1.5
                                border.color: Theme.indigo
                                FocusRing { visible: cardButton.visualFocus; radius: 16 }
                            }
                            contentItem: Item {
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 8
                                    Icon { anchors.verticalCenter: parent.verticalCenter; name: "add_circle_outline"; size: 20; color: Theme.indigo }
                                    Label { anchors.verticalCenter: parent.verticalCenter; text: cardButton.text; color: Theme.indigo
                                            font.pixelSize: 15; font.weight: Font.Bold }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
