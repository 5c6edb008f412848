import QtQuick
import QtQuick.Controls
import Orvinta

// Stands in for a route whose screen is not built yet.
Page {
    id: root
    property string screenName
    property string errorText
    background: Rectangle { color: Theme.pageBackground }

    Column {
        anchors.centerIn: parent
        spacing: 8
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.errorText !== "" ? root.errorText : root.screenName
            color: Theme.text
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Button {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.errorText !== ""
            text: "Go to the dashboard"
            Accessible.name: text
            onClicked: Nav.go("/dashboard")
        }
    }
}
