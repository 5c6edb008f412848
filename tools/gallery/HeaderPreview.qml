import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The header as it stands in the frame: a framed page whose header greets the user.
AppShell {
    selected: 0
    header: StickyHeader { greeting: true; showUpgrade: true }

    Label {
        x: 24
        y: 24
        text: "Page content"
        color: Theme.slate
        font.pixelSize: 14
    }
}
