import QtQuick
import Orvinta

// The keyboard-focus outline drawn around a control.
Rectangle {
    property real gap: 3
    anchors.fill: parent
    anchors.margins: -gap
    radius: 12
    color: "transparent"
    border.width: 2
    border.color: Theme.indigo
    Accessible.ignored: true
}
