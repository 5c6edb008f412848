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
    // One font for both runs, set whole: the gradient run measures its text on every change.
    readonly property font runFont: Qt.font({ family: Theme.fontFamily, pixelSize: root.pixelSize,
                                              weight: root.weight, letterSpacing: root.letterSpacing })
    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: "Orvinta"

    // Only the first run the wordmark shows is built.
    Loader {
        sourceComponent: root.whiteFirst ? whiteRun : gradientRun
    }
    Component {
        id: gradientRun
        GradientText {
            text: "Orv"
            colors: Theme.brandColors
            font: root.runFont
            width: implicitWidth
            height: implicitHeight
        }
    }
    Component {
        id: whiteRun
        Label {
            text: "Orv"
            color: "white"
            font: root.runFont
        }
    }
    Label {
        id: rest
        text: "inta"
        color: Theme.orange
        font: root.runFont
    }
}
