import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Orvinta

// The error banner: fades in and shakes once each time it comes into view; a new text while
// shown replaces the old one without a new animation.
Rectangle {
    id: banner
    property string message: ""
    property real t: 1

    Layout.fillWidth: true
    visible: message !== ""
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.12)
    border.width: 1
    border.color: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.30)
    opacity: t
    rotation: 5 * Math.sin(2 * Math.PI * t)
    transform: Translate { x: 2 * Math.sin(2 * Math.PI * banner.t) }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    onVisibleChanged: if (visible) shake.restart()
    NumberAnimation { id: shake; target: banner; property: "t"; from: 0; to: 1; duration: 300 }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        AuthIcon {
            Layout.alignment: Qt.AlignTop
            name: "error_outline"
            size: 20
            color: Theme.rose
        }
        Label {
            Layout.fillWidth: true
            text: banner.message
            wrapMode: Text.Wrap
            color: Theme.rose
            font.pixelSize: 13
        }
    }
}
