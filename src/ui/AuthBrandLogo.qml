import QtQuick
import Orvinta

// The brand logo of the sign-in pages.
Rectangle {
    id: root
    property real size: 46
    width: size
    height: size
    radius: size * 0.3
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#6366F1" }
        GradientStop { position: 0.5; color: "#8B5CF6" }
        GradientStop { position: 1; color: "#F97316" }
    }
    Accessible.role: Accessible.Graphic
    Accessible.name: "Orvinta"
    Text {
        anchors.centerIn: parent
        text: "O"
        color: "white"
        font.pixelSize: root.size * 0.5
        font.weight: Font.ExtraBold
    }
}
