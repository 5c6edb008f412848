import QtQuick
import Orvinta

// One icon of the shipped set, painted in one colour at a square size.
SvgIcon {
    id: root
    property real size: 24
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    color: Theme.text
    Accessible.ignored: true
}
