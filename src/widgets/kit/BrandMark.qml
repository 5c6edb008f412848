import QtQuick
import Orvinta

// The static logo at the top of the side rail.
Row {
    spacing: 12
    Accessible.role: Accessible.Graphic
    Accessible.name: "Orvinta"
    LogoTile {
        anchors.verticalCenter: parent.verticalCenter
        size: 40
        radius: 13
        glossHeight: 18
        glossOpacity: 0.30
        glyphSize: 23
        orangeShadow: 0.28
    }
    Wordmark {
        anchors.verticalCenter: parent.verticalCenter
        pixelSize: 20
        letterSpacing: -0.3
    }
}
