import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// One line of the contacts list: a contact row, or in the groups view a bucket's header.
// The current row's buttons take Tab; the list itself moves with the arrow keys.
Item {
    id: row
    property int rowIndex: -1
    property string kind: "row"
    property string name
    property string phone
    property bool favorite: false
    property color consentColor: Theme.amber
    property string sourceLabel: "Manual"
    property color sourceColor: Theme.violet
    property bool divider: false
    property bool hasId: false
    property string tag
    property color tagColor: Theme.violet
    property string countText
    // The list shows this row as its current one.
    property bool current: false
    readonly property bool isHeader: kind === "header"

    signal callTapped()
    signal messageTapped()
    // The row's "more" button: the list's one menu opens at `anchor` for this row.
    signal menuRequested(Item anchor)

    // A narrow row has a third line, for the source badge (the list makes it taller).
    readonly property bool compact: !isHeader && width < 420
    implicitHeight: 68
    objectName: "contactRow"
    // The current row is the list's one stop for Tab; its buttons follow it.
    activeFocusOnTab: current || activeFocus
    Accessible.role: isHeader ? Accessible.Heading : Accessible.ListItem
    Accessible.name: isHeader ? tag + ", " + countText : name + ", " + phone + ", " + sourceLabel + (favorite ? ", favorite" : "")

    // Hidden at once, then faded in after `delay`: rows that come in together follow one another.
    // Rows fade without sliding: three animation objects a row, not six and a transform.
    function fade(delay) { entrancePause.duration = delay; entrance.restart() }
    SequentialAnimation {
        id: entrance
        PropertyAction { target: body; property: "opacity"; value: 0 }
        PauseAnimation { id: entrancePause }
        NumberAnimation { target: body; property: "opacity"; to: 1; duration: 260; easing.type: Easing.OutCubic }
    }

    component TintButton: AbstractButton {
        id: tb
        property string glyph
        property color tint: Theme.indigo
        property string label
        implicitWidth: 34
        implicitHeight: 34
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: label
        // The tip is attached on the first hover: most rows of a long list are never pointed at.
        onHoveredChanged: {
            ToolTip.delay = 600
            ToolTip.text = label
            ToolTip.visible = hovered
        }
        onLabelChanged: if (hovered) ToolTip.text = label
        background: Rectangle {
            radius: 10
            color: Qt.rgba(tb.tint.r, tb.tint.g, tb.tint.b, tb.down ? 0.24 : (tb.hovered ? 0.18 : 0.12))
            FocusRing { visible: tb.visualFocus; radius: 12 }
        }
        contentItem: Item {
            Icon { anchors.centerIn: parent; name: tb.glyph; size: 18; color: tb.tint }
        }
    }

    Item {
        id: body
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: -8
            anchors.rightMargin: -8
            radius: 12
            visible: row.activeFocus
            color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.08)
            border.width: 1.5
            border.color: Theme.indigo
        }

        // A bucket's header: the tag as a pill and the count. Made only for headers: most rows
        // are contacts, and a long list makes many of them.
        Loader {
            active: row.isHeader
            visible: active
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            sourceComponent: RowLayout {
                spacing: 10
                PillTag {
                    label: row.tag
                    color: row.tagColor
                    icon: "label"
                }
                Text {
                    Layout.fillWidth: true
                    text: row.countText
                    elide: Text.ElideRight
                    color: Theme.slate
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }

        // A contact: the avatar, the name and phone, then the badge and the buttons from the
        // right. Plain anchors: rows are made as the list scrolls, and layouts cost them most.
        Item {
            id: line
            visible: !row.isHeader
            anchors.fill: parent
            // A narrow row puts the source badge under the phone and draws its buttons closer,
            // so the name and the phone keep their room.
            readonly property bool compact: row.compact
            readonly property real gap: compact ? 6 : 12

            Item {
                id: face
                width: 44
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                Avatar { anchors.fill: parent; name: row.name; size: 44 }
                // The consent dot, ringed in the card colour.
                Rectangle {
                    objectName: "consentDot"
                    x: parent.width - width + 1
                    y: parent.height - height + 1
                    width: 12
                    height: 12
                    radius: 6
                    color: row.consentColor
                    border.width: 2
                    border.color: Theme.card
                }
            }

            // Sizes are whole pixels, as a layout would make them, and the names stand at
            // whole pixels.
            Item {
                id: texts
                // The name's line: as tall as the name, or the star when that is taller.
                readonly property real lineHeight: Math.max(Math.ceil(nameText.implicitHeight), star.visible ? star.height : 0)
                anchors.left: face.right
                anchors.leftMargin: 12
                anchors.right: line.compact ? callButton.left : sourceBadge.left
                anchors.rightMargin: line.compact ? 8 : 12
                y: Math.round((parent.height - height) / 2)
                height: lineHeight + 3 + Math.ceil(phoneText.implicitHeight) + (line.compact ? 4 + sourceBadge.height : 0)

                // Takes its own width while it fits, and gives way (eliding) when it does not,
                // so the star follows the name and the buttons stay inside the card.
                Text {
                    id: nameText
                    objectName: "contactName"
                    y: Math.round((texts.lineHeight - Math.ceil(implicitHeight)) / 2)
                    width: Math.max(0, Math.min(implicitWidth, texts.width - 4 - (star.visible ? star.width + 4 : 0)))
                    text: row.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Icon {
                    id: star
                    x: Math.round(nameText.width) + 4
                    y: Math.round((texts.lineHeight - height) / 2)
                    visible: row.favorite
                    name: "star"
                    size: 16
                    color: Theme.amber
                }
                Text {
                    id: phoneText
                    y: texts.lineHeight + 3
                    width: texts.width
                    text: row.phone
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.slate
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }

            // The source badge.
            Rectangle {
                id: sourceBadge
                x: line.compact ? texts.x : callButton.x - 12 - width
                y: line.compact ? texts.y + texts.height - height : Math.round((parent.height - height) / 2)
                width: Math.ceil(badge.implicitWidth + 16)
                height: line.compact ? 18 : 24
                radius: height / 2
                color: Qt.rgba(row.sourceColor.r, row.sourceColor.g, row.sourceColor.b, 0.12)
                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: row.sourceLabel
                    color: row.sourceColor
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }

            TintButton {
                id: callButton
                objectName: "callButton"
                anchors.right: messageButton.left
                anchors.rightMargin: line.gap
                anchors.verticalCenter: parent.verticalCenter
                glyph: "call"
                tint: Theme.green
                label: "Call " + row.name
                activeFocusOnTab: row.current || activeFocus
                onClicked: row.callTapped()
            }
            TintButton {
                id: messageButton
                objectName: "messageButton"
                anchors.right: more.left
                anchors.rightMargin: line.gap
                anchors.verticalCenter: parent.verticalCenter
                glyph: "chat"
                tint: Theme.indigo
                label: "Message " + row.name
                activeFocusOnTab: row.current || activeFocus
                onClicked: row.messageTapped()
            }
            AbstractButton {
                id: more
                objectName: "rowMenuButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 30
                implicitHeight: 34
                padding: 0
                focusPolicy: Qt.StrongFocus
                activeFocusOnTab: row.current || activeFocus
                enabled: row.hasId
                Accessible.role: Accessible.ButtonMenu
                Accessible.name: "More actions for " + row.name
                onClicked: row.menuRequested(more)
                background: Rectangle {
                    radius: 10
                    color: more.hovered ? Theme.inputFill : "transparent"
                    FocusRing { visible: more.visualFocus; radius: 12 }
                }
                contentItem: Item {
                    Icon { anchors.centerIn: parent; name: "more_vert"; size: 20; color: Theme.slate }
                }
            }
        }

        Rectangle {
            visible: row.divider
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.line
        }
    }
}
