import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// One list card: a tinted tile with the icon, the title over the subtitle, the status pill when
// there is a status, a chevron. A tap (or Enter) anywhere runs `tap`.
AbstractButton {
    id: card
    signal tap()
    property string glyph: "sms"
    property color tint: Theme.indigo
    property string title
    property string subtitle
    property string status

    implicitHeight: 72
    implicitWidth: 480
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title + (subtitle !== "" ? ", " + subtitle : "") + (status !== "" ? ", " + status : "")
    onClicked: tap()

    background: Item {
        SoftShadow {
            anchors.fill: fill
            anchors.margins: -extent
            radius: 16
            blur: 8
            offsetY: 2
            color: Theme.softShadow
        }
        Rectangle {
            id: fill
            anchors.fill: parent
            radius: 16
            color: card.down ? Qt.darker(Theme.card, Theme.dark ? 0.9 : 1.03) : Theme.card
        }
        FocusRing { visible: card.visualFocus; radius: 16 }
    }

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.leftMargin: 14
            Layout.preferredWidth: 42
            Layout.preferredHeight: 42
            radius: 12
            color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.14)
            Icon { anchors.centerIn: parent; name: card.glyph; size: 22; color: card.tint }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Label {
                Layout.fillWidth: true
                text: card.title
                color: Theme.text
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Label {
                Layout.fillWidth: true
                text: card.subtitle
                color: Theme.slate
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
            }
        }
        StatusBadge {
            visible: card.status !== ""
            status: card.status
        }
        Icon {
            Layout.rightMargin: 12
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            name: "chevron_right"
            size: 20
            color: Theme.slate
        }
    }
}
