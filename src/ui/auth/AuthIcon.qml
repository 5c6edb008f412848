import QtQuick
import Orvinta

// The kit's icon with its size as implicit size too, so layouts keep it square.
Icon {
    implicitWidth: size
    implicitHeight: size
}
