import QtQuick
import QtQuick.Controls
import Orvinta

// Stands in for a route whose screen is not built yet: its name inside the frame, so the rail,
// the bar and the menu still lead on; Escape or Alt+Left goes back. The router's own error page
// (a location it does not know) stands alone, with its way to the dashboard.
Page {
    id: root
    objectName: "placeholderScreen"
    property string screenName
    property string errorText
    readonly property bool framed: errorText === "" && Session.signedIn
    background: PageBackground {}

    function back() {
        if (Nav.canPop())
            Nav.pop()
        else
            Nav.go("/dashboard")
    }
    // A pushed one is the frame's to take back.
    Shortcut {
        enabled: root.framed && root.StackView.status === StackView.Active && Nav.depth <= 1
        sequences: ["Escape", "Alt+Left", "Back"]
        onActivated: root.back()
    }

    Loader {
        anchors.fill: parent
        active: root.framed
        sourceComponent: AppShell {
            title: root.screenName
            Label {
                anchors.centerIn: parent
                text: root.screenName
                color: Theme.slate
                font.pixelSize: 16
            }
        }
    }

    Column {
        anchors.centerIn: parent
        visible: !root.framed
        spacing: 8
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.errorText !== "" ? root.errorText : root.screenName
            color: Theme.text
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        TextButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.errorText !== ""
            text: "Go to the dashboard"
            onClicked: Nav.go("/dashboard")
        }
    }
}
