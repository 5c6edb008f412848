import QtQuick
import QtQuick.Controls
import Orvinta

// A short link text in brand indigo that reacts to a tap, Space or Enter.
AbstractButton {
    id: link
    property color color: Theme.indigo
    property real fontSize: 14
    property int weight: Font.ExtraBold
    focusPolicy: Qt.StrongFocus
    // Texts stand as written: the style's capitals on buttons are off.
    font.capitalization: Font.MixedCase
    hoverEnabled: true
    padding: 2
    Accessible.role: Accessible.Link
    Accessible.name: text
    contentItem: Label {
        text: link.text
        color: link.color
        opacity: link.enabled ? 1 : 0.5
        font.pixelSize: Math.round(link.fontSize)
        font.weight: link.weight
        font.underline: link.visualFocus || link.hovered
    }
    background: null
}
