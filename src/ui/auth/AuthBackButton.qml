import QtQuick
import QtQuick.Controls
import Orvinta

// The corner back button of the code-entry and recovery screens.
AbstractButton {
    id: button
    x: 14
    y: 6
    z: 10
    width: 44
    height: 44
    focusPolicy: Qt.StrongFocus
    font.capitalization: Font.MixedCase
    Accessible.role: Accessible.Button
    Accessible.name: "Back"
    background: Item {
        SoftShadow {
            // The soft card shadow: blur 12, 5 pixels down.
            anchors.fill: tile
            anchors.margins: -extent
            radius: 14
            blur: 12
            offsetY: 5
            color: Theme.softShadow
        }
        Rectangle {
            id: tile
            anchors.fill: parent
            radius: 14
            color: Theme.card
            border.width: button.visualFocus ? 2 : 0
            border.color: Theme.indigo
        }
    }
    contentItem: Item {
        AuthIcon {
            anchors.centerIn: parent
            name: "arrow_back"
            size: 22
            color: Theme.text
        }
    }
}
