import QtQuick
import QtQuick.Controls
import Orvinta

// A drawer section label, upper-cased.
Label {
    property string label
    text: label.toUpperCase()
    leftPadding: 14
    topPadding: 14
    bottomPadding: 6
    color: Theme.slate
    font.family: Theme.fontFamily
    font.pixelSize: 11
    font.weight: Font.ExtraBold
    font.letterSpacing: 1
    Accessible.role: Accessible.Heading
    Accessible.name: label
}
