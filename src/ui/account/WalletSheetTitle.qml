import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The grab handle (centred) and the title of a wallet sheet.
Item {
    id: root
    property string title
    Layout.fillWidth: true
    implicitWidth: heading.implicitWidth
    implicitHeight: heading.y + heading.implicitHeight

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: Theme.line
    }
    Label {
        id: heading
        y: 16
        text: root.title
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 19
        font.weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
