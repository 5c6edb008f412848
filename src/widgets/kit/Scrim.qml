import QtQuick
import Orvinta

// The dimming behind every modal sheet, dialog and drawer: the same in both themes, so the page
// underneath darkens instead of turning milky in the dark theme.
Rectangle {
    color: Theme.scrim
}
