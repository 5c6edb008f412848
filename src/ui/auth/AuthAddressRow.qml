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
    color: Theme.inputFill
    border.width: 1
    border.color: Theme.line

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 12
        spacing: 12
        Rectangle {
            width: 40
            height: 40
            radius: 11
            color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.12)
            AuthIcon {
                anchors.centerIn: parent
                name: row.iconName
                size: 20
                color: Theme.indigo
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
