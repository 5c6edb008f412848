import QtQuick
import QtQuick.Controls
import Orvinta

// The 52 px square add button on the brand gradient. `onTap` runs on a tap or Space/Enter.
AbstractButton {
    id: root
    signal tap()
    property string accessibleName: "Add"

    implicitWidth: 52
    implicitHeight: 52
    padding: 0
    focusPolicy: Qt.StrongFocus
    font.capitalization: Font.MixedCase // texts stand as written
    Accessible.name: accessibleName
    onClicked: tap()

    background: GradientBox {
        radius: 14
        colors: Theme.brandColors
        FocusRing { visible: root.visualFocus; radius: 14 }
    }
    contentItem: Item {
        Icon { anchors.centerIn: parent; name: "add"; size: 22; color: "white" }
    }
}
