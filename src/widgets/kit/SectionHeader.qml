import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// A section title after a small gradient icon chip, with 12 px of space below.
Item {
    id: root
    property string title
    property string icon: "auto_awesome"

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 12
    Accessible.role: Accessible.Heading
    Accessible.name: title

    RowLayout {
        id: row
        width: parent.width
        spacing: 10
        IconChip {
            icon: root.icon
            size: 30
            radius: 9
            iconSize: 17
        }
        Label {
            Layout.fillWidth: true
            text: root.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.ExtraBold
            font.letterSpacing: -0.2
            elide: Text.ElideRight
        }
    }
}
