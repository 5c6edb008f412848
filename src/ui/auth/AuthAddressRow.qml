import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The address row: an icon tile, the address on one line and the link "Change".
Rectangle {
    id: row
    property string address: ""
    property string iconName: "mail"
    property string changeName: "Change"
    signal change()

    Layout.fillWidth: true
    implicitHeight: 60
    radius: 14
    color: Theme.dark ? "#1B2236" : "#FFFFFF"
    border.width: 1
    border.color: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : "#E2E8F0"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 12
        spacing: 12
        Rectangle {
            width: 40
            height: 40
            radius: 11
            color: Qt.rgba(0x63 / 255, 0x66 / 255, 0xF1 / 255, 0.12)
            AuthIcon {
                anchors.centerIn: parent
                name: row.iconName
                size: 20
                color: "#6366F1"
            }
        }
        Label {
            Layout.fillWidth: true
            text: row.address
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.text
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        AuthLink {
            objectName: row.changeName
            text: "Change"
            fontSize: 14
            onClicked: row.change()
        }
    }
}
