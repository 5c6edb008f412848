import QtQuick
import Orvinta
import "../widgets" as Widgets

// The kit's icon with its size as implicit size too, so layouts keep it square.
Widgets.Icon {
    implicitWidth: size
    implicitHeight: size
}
