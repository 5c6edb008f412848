import QtQuick
import QtQuick.Controls
import Orvinta

// The product name as two runs side by side: "Orv" in the brand gradient (or plain white on a
// gradient background) and "inta" in orange.
Row {
    id: root
    property real pixelSize: 20
    property int weight: Font.ExtraBold
    property real letterSpacing: -0.3
    property bool whiteFirst: false
    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: "Orvinta"

    GradientText {
        visible: !root.whiteFirst
        text: "Orv"
        colors: Theme.brandColors
        font.family: Theme.fontFamily
        font.pixelSize: root.pixelSize
        font.weight: root.weight
        font.letterSpacing: root.letterSpacing
        width: implicitWidth
        height: implicitHeight
    }
    Label {
        visible: root.whiteFirst
        text: "Orv"
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: root.pixelSize
        font.weight: root.weight
        font.letterSpacing: root.letterSpacing
    }
    Label {
        id: rest
        text: "inta"
        color: "#F97316"
        font.family: Theme.fontFamily
        font.pixelSize: root.pixelSize
        font.weight: root.weight
        font.letterSpacing: root.letterSpacing
    }
}
