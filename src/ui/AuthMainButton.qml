import QtQuick
import QtQuick.Controls
import Orvinta

// The main action of a sign-in screen: shows a spinner and ignores taps while `loading`.
Button {
    id: root
    property bool loading: false
    property string iconName: ""
    implicitHeight: 54
    Accessible.name: text
    Accessible.role: Accessible.Button
    // Taps while busy are dropped here, so a screen's action runs once per request.
    signal triggered()
    onClicked: if (!root.loading) root.triggered()
    contentItem: Item {
        implicitHeight: 24
        Label {
            anchors.centerIn: parent
            visible: !root.loading
            text: root.text
            color: "white"
            font.pixelSize: 16
            font.weight: Font.ExtraBold
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: root.loading
            running: root.loading
            width: 24
            height: 24
        }
    }
    background: Rectangle {
        radius: 16
        opacity: root.enabled ? 1 : 0.5
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#6366F1" }
            GradientStop { position: 0.5; color: "#8B5CF6" }
            GradientStop { position: 1; color: "#D946EF" }
        }
    }
}
