import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The outcome banner of the composers: green with a tick when `ok`, amber with an info icon otherwise.
Item {
    id: root
    property string message
    property bool ok: false
    readonly property color tone: ok ? Theme.green : Theme.amber

    implicitWidth: 320
    implicitHeight: row.implicitHeight + 32
    // An alert, read out as it comes and whenever its message changes.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message
    onMessageChanged: if (visible && message !== "") Kit.announce(root)
    onVisibleChanged: if (visible && message !== "") Kit.announce(root)

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.10)
        border.width: 1
        border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.35)
    }
    RowLayout {
        id: row
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12
        Icon {
            Layout.alignment: Qt.AlignTop
            name: root.ok ? "check_circle" : "info"
            size: 22
            color: root.tone
        }
        Label {
            Layout.fillWidth: true
            text: root.message
            wrapMode: Text.Wrap
            Accessible.ignored: true
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }
}
