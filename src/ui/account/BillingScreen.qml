import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Billing & Invoices": the account's billing entries in the server's order, each with its
// invoice as a PDF. Pull down, press F5 or Ctrl+R, or use the refresh button to fetch again.
Item {
    id: root
    objectName: "billingScreen"
    implicitWidth: 1000
    implicitHeight: 760

    BillingScreenState { id: billing }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        context: Qt.WindowShortcut
        onActivated: billing.refresh()
    }

    // A centred notice that still takes the pull gesture.
    component Notice: Flickable {
        id: notice
        property string glyph
        property string title
        property string subtitle
        contentWidth: width
        contentHeight: Math.max(height + 1, noticeColumn.implicitHeight + 48)
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -72) billing.refresh()
        ColumnLayout {
            id: noticeColumn
            anchors.centerIn: parent
            width: Math.min(notice.width - 48, 420)
            spacing: 8
            Icon { Layout.alignment: Qt.AlignHCenter; name: notice.glyph; size: 56; color: Theme.slate }
            Label {
                Layout.fillWidth: true
                text: notice.title
                color: Theme.text
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.ExtraBold
            }
            Label {
                Layout.fillWidth: true
                visible: notice.subtitle !== ""
                text: notice.subtitle
                color: Theme.slate
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 13
            }
        }
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            title: "Billing & Invoices"
            showUpgrade: true
        }

        Item {
            id: toolbar
            anchors.left: parent.left
            anchors.right: parent.right
            height: 46
            HeaderIconButton {
                objectName: "refreshButton"
                anchors.right: parent.right
                anchors.rightMargin: Math.max(16, (toolbar.width - 900) / 2)
                anchors.verticalCenter: parent.verticalCenter
                icon.name: "refresh"
                accessibleName: "Refresh"
                implicitWidth: 34
                implicitHeight: 34
                ToolTip.visible: hovered
                ToolTip.text: "Refresh (F5)"
                onTap: billing.refresh()
            }
        }

        Item {
            id: area
            anchors.top: toolbar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            BusyIndicator {
                anchors.centerIn: parent
                visible: billing.phase === ListPhase.Loading
                running: visible
                Accessible.name: "Loading billing history"
            }

            Notice {
                objectName: "billingError"
                anchors.fill: parent
                visible: billing.phase === ListPhase.Error
                glyph: "error_outline"
                title: "Could not load billing history."
            }

            Notice {
                objectName: "billingEmpty"
                anchors.fill: parent
                visible: billing.phase === ListPhase.Empty
                glyph: "receipt"
                title: "No invoices yet"
                subtitle: "Your top-ups and purchases will appear here."
            }

            ListView {
                id: list
                objectName: "billingList"
                anchors.fill: parent
                visible: billing.phase === ListPhase.List
                clip: true
                topMargin: 2
                bottomMargin: 24
                spacing: 14
                boundsBehavior: Flickable.DragOverBounds
                activeFocusOnTab: true
                keyNavigationEnabled: true
                onDragEnded: if (contentY < -topMargin - 72) billing.refresh()
                Accessible.role: Accessible.List
                Accessible.name: "Invoices"
                ScrollBar.vertical: ScrollBar {}
                model: billing.cards
                delegate: FocusScope {
                    id: entry
                    required property var modelData
                    required property int index
                    x: Math.max(16, (list.width - width) / 2)
                    width: Math.min(list.width - 32, 900)
                    implicitHeight: cardBody.implicitHeight
                onActiveFocusChanged: if (activeFocus) list.currentIndex = index
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.title + ", " + modelData.amount + ", " + modelData.status + ", " + modelData.date
                    opacity: 0
                    transform: Translate { id: shift; x: entry.width * 0.08 }
                    Entrance {
                        running: true
                        target: entry
                        shift: shift
                        delay: 50 * entry.index
                        duration: 320
                        distance: entry.width * 0.08
                    }

                    SectionCard {
                        id: cardBody
                        width: parent.width
                        padding: 16
                        ColumnLayout {
                            width: parent.width
                            spacing: 12
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                IconChip { icon: "receipt"; size: 44; radius: 14; iconSize: 22 }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Label {
                                        Layout.fillWidth: true
                                        text: entry.modelData.title
                                        color: Theme.text
                                        elide: Text.ElideRight
                                        font.pixelSize: 15
                                        font.weight: Font.Bold
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: entry.modelData.description
                                        color: Theme.slate
                                        elide: Text.ElideRight
                                        font.pixelSize: 12
                                    }
                                }
                                ColumnLayout {
                                    spacing: 4
                                    Label {
                                        Layout.alignment: Qt.AlignRight
                                        text: entry.modelData.amount
                                        color: Theme.text
                                        font.pixelSize: 15
                                        font.weight: Font.Bold
                                    }
                                    PillTag {
                                        Layout.alignment: Qt.AlignRight
                                        label: entry.modelData.status
                                        color: Theme.tone(entry.modelData.statusTone)
                                    }
                                }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 6
                                Icon { name: "calendar_today"; size: 14; color: Theme.slate; Layout.preferredWidth: 14; Layout.preferredHeight: 14 }
                                Label { text: entry.modelData.date; color: Theme.slate; font.pixelSize: 12 }
                                Item { Layout.fillWidth: true }
                                AbstractButton {
                                    id: pdf
                                    objectName: "pdf" + entry.index
                                    focus: true
                                    implicitWidth: pdfRow.implicitWidth + 16
                                    implicitHeight: 30
                                    text: "PDF"
                                    focusPolicy: Qt.StrongFocus
                                    Accessible.role: Accessible.Button
                                    Accessible.name: "Download " + entry.modelData.title + " as PDF"
                                    onClicked: billing.downloadPdf(entry.index)
                                    background: Rectangle {
                                        radius: 8
                                        color: pdf.hovered ? Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.08) : "transparent"
                                        FocusRing { visible: pdf.visualFocus; radius: 10 }
                                    }
                                    contentItem: Item {
                                        Row {
                                            id: pdfRow
                                            anchors.centerIn: parent
                                            spacing: 4
                                            Icon { anchors.verticalCenter: parent.verticalCenter; name: "download"; size: 16; color: Theme.indigo }
                                            Label { anchors.verticalCenter: parent.verticalCenter; text: "PDF"; color: Theme.indigo
                                                    font.pixelSize: 13; font.weight: Font.Bold }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
