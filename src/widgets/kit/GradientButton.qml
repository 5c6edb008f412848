import QtQuick
import QtQuick.Controls
import Orvinta

// The full-width action button. It takes taps only while `enabled` (the caller has an action)
// and not `loading`; `onClicked` runs once per completed tap. While loading only a ring shows.
// A focus given to it from outside (KeyNavigation, forceActiveFocus) goes to the inner button.
FocusScope {
    id: root
    property string label
    property string icon
    property bool loading: false
    property var gradient: Theme.brandColors
    property int gradientDirection: GradientBox.Diagonal
    readonly property bool interactive: enabled && !loading
    readonly property bool pressed: button.down
    signal clicked()

    implicitWidth: Math.max(160, content.implicitWidth + 48)
    implicitHeight: 54
    opacity: interactive ? 1 : 0.55
    scale: interactive && button.down ? 0.97 : 1.0
    Behavior on scale { NumberAnimation { duration: 120 } }

    SoftShadow {
        anchors.fill: fill
        anchors.margins: -extent
        radius: 16
        blur: 18
        offsetY: 8
        color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.35)
    }
    GradientBox {
        id: fill
        anchors.fill: parent
        radius: 16
        colors: root.gradient
        direction: root.gradientDirection
    }
    FocusRing { visible: button.visualFocus; radius: 18 }

    AbstractButton {
        id: button
        anchors.fill: parent
        enabled: root.interactive
        focus: true
        focusPolicy: Qt.StrongFocus
        font.capitalization: Font.MixedCase // texts stand as written
        text: root.label
        Accessible.name: root.label
        onClicked: root.clicked()
        background: null
        contentItem: Item {}
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 10
        visible: !root.loading
        Icon {
            visible: root.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 20
            color: "white"
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Bold
            font.letterSpacing: 0.2
            font.capitalization: Font.MixedCase
        }
    }
    ProgressRing {
        anchors.centerIn: parent
        visible: root.loading
        width: 18
        height: 18
        stroke: 2.2
        color: "white"
    }
}
