import QtQuick
import Orvinta

// One icon of the rounded set in one colour: Icon { name: "home"; color: Theme.text; size: 24 }
SvgIcon {
    property real size: 24
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    color: Theme.text
    Accessible.ignored: true
}
