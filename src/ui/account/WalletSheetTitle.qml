import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The grab handle and the title of a wallet sheet.
ColumnLayout {
    id: root
    property string title
    Layout.fillWidth: true
    spacing: 12
    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 40
        implicitHeight: 4
        radius: 2
        color: Theme.line
    }
    Label {
        text: root.title
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 19
        font.weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
