import QtQuick
import QtQuick.Controls
import Orvinta

// A text button of the small contacts dialogs; `filled` for the one that goes ahead.
AbstractButton {
    id: action
    property string label
    property bool filled: false
    property color tint: Theme.indigo
    focusPolicy: Qt.StrongFocus
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label
    leftPadding: 20
    rightPadding: 20
    topPadding: 10
    bottomPadding: 10
    background: Rectangle {
        radius: 20
        color: action.filled ? (action.down ? Qt.darker(action.tint, 1.1) : action.tint)
                             : (action.hovered ? Qt.rgba(action.tint.r, action.tint.g, action.tint.b, 0.08) : "transparent")
        FocusRing { visible: action.visualFocus; radius: 22 }
    }
    contentItem: Label {
        text: action.label
        color: action.filled ? "white" : action.tint
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Bold
    }
}
