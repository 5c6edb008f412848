import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The centred state of a server list (loading, empty or failed), laid out inside the list so it
// can still be pulled to refresh: `topSpace` of room, the icon, the title and an optional subtitle.
Item {
    id: root
    property bool loading: false
    property string icon: "error_outline"
    property string title
    property string subtitle
    property real topSpace: 100
    property real iconOpacity: 0.4
    property int titleWeight: Font.DemiBold
    // The height of the list it heads: the spinner stands in the middle of it, not in a strip on top.
    property real viewHeight: 0

    implicitWidth: 360
    implicitHeight: loading ? Math.max(160, viewHeight) : column.implicitHeight + topSpace + 24
    Accessible.role: Accessible.StaticText
    Accessible.name: loading ? "Loading" : title + (subtitle !== "" ? ". " + subtitle : "")

    BusyIndicator {
        objectName: "listLoading"
        anchors.centerIn: parent
        visible: root.loading
        running: visible
    }
    ColumnLayout {
        id: column
        visible: !root.loading
        y: root.topSpace
        width: parent.width
        spacing: 12
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: root.icon
            size: 56
            color: Theme.slate
            opacity: root.iconOpacity
        }
        Label {
            objectName: "listStateTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            color: root.titleWeight === Font.Bold ? Theme.text : Theme.slate
            font.pixelSize: 15
            font.weight: root.titleWeight
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            visible: root.subtitle !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.subtitle
            color: Theme.slate
            font.pixelSize: 13
        }
    }
}
