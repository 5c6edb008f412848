import QtQuick
import QtQuick.Controls
import Orvinta

// The resend line: a muted prefix and an action label that counts down while the cooldown runs;
// it reacts only while the count is at 0 and no resend runs.
AbstractButton {
    id: line
    property string prefix: "Didn’t receive the code?  "
    property string countdownLabel: "Resend"
    property int cooldown: 0
    property string mmss: "00:00"
    property bool resending: false
    readonly property string actionLabel: resending ? "Sending…"
                                          : cooldown === 0 ? "Resend Code"
                                          : countdownLabel + " (" + mmss + ")"
    signal resend()

    enabled: cooldown === 0 && !resending
    // Reached by Tab; a tap leaves the focus in the code entry, where typing goes.
    focusPolicy: Qt.TabFocus
    font.capitalization: Font.MixedCase
    Accessible.role: Accessible.Button
    Accessible.name: prefix.trim() + " " + actionLabel
    onClicked: line.resend()
    background: null
    contentItem: Row {
        Label {
            text: line.prefix
            color: Theme.slate
            font.pixelSize: 14
        }
        Label {
            text: line.actionLabel
            color: line.cooldown === 0 ? Theme.indigo : Theme.slate
            font.pixelSize: 14
            font.weight: Font.ExtraBold
            font.underline: line.visualFocus
        }
    }
}
