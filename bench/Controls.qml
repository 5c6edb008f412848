import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    color: "#F5F6FB" // literal: the bare window, without the app's modules

    Column {
        anchors.centerIn: parent
        spacing: 12
        Label { text: "Welcome"; font.pixelSize: 24 }
        Button { text: "Get started" }
    }
}
