import QtQuick
import QtQuick.Controls
import Orvinta

// The header's circular action button: `icon.name` in indigo (`icon.color` to change it).
// `onTap` runs on a click or Space/Enter:  HeaderIconButton { icon.name: "palette"; onTap: ... }
AbstractButton {
    id: root
    signal tap()
    property string accessibleName: icon.name
    // Space for a badge drawn over the top right corner (the bell's).
    default property alias overlay: badgeLayer.data

    implicitWidth: 42
    implicitHeight: 42
    padding: 0
    icon.name: "add"
    icon.color: Theme.indigo
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    onClicked: tap()

    background: Rectangle {
        radius: width / 2
        color: root.down ? Qt.darker(Theme.inputFill, 1.08) : Theme.inputFill
        border.width: 1
        border.color: Theme.line
        FocusRing { visible: root.visualFocus; radius: width / 2 }
    }
    contentItem: Item {
        Icon { anchors.centerIn: parent; name: root.icon.name; size: 22; color: root.icon.color }
    }
    Item { id: badgeLayer; anchors.fill: parent; z: 2 }
}
