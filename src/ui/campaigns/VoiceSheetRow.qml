import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// A tappable row of the voice composer's sheets: an icon in a tinted box, a title over an optional
// subtitle, and an optional trailing icon.
AbstractButton {
    id: row
    property string iconName
    property color tint: Theme.indigo
    property string title
    property string subtitle
    property string trailing
    property color trailingColor: Theme.indigo
    Layout.fillWidth: true
    implicitHeight: Math.max(56, column.implicitHeight + 20)
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: subtitle !== "" ? title + ". " + subtitle : title
    Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
    background: Rectangle {
        radius: 14
        color: row.down ? Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.14)
                        : row.hovered ? Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.06) : "transparent"
        FocusRing { visible: row.visualFocus; radius: 14 }
    }
    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.leftMargin: 8
            width: 36
            height: 36
            radius: 11
            color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.12)
            Icon { anchors.centerIn: parent; name: row.iconName; size: 20; color: row.tint }
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.title
                color: Theme.text
                font.pixelSize: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                color: Theme.onSurfaceVariant
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
        Icon {
            Layout.rightMargin: 8
            visible: row.trailing !== ""
            name: row.trailing
            size: 20
            color: row.trailingColor
        }
    }
}
