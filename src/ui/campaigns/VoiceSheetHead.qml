import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The top of the voice composer's sheets: the grab handle and the title.
ColumnLayout {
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
        Layout.fillWidth: true
        text: parent.title
        color: Theme.text
        font.pixelSize: 18
        font.weight: Font.ExtraBold
    }
}
