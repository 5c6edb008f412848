import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvinta

// The live call view: the number, the live status, the clock and hang-up; "Close" once ended.
// Shown full-window by showCallingScreen; it cannot be dismissed before the call has ended.
SheetContent {
    id: root
    objectName: "callingScreen"
    property CallingScreenState call: null

    readonly property bool ended: call ? call.ended : false
    readonly property bool endedBadly: call ? call.endedBadly : false
    readonly property bool live: call ? call.live : false
    readonly property string clockText: call ? call.clockText : ""
    readonly property string callerLine: call ? call.callerLine : ""
    // Read by the frame: the window and the view stay until the call has ended.
    dismissible: call === null || ended

    implicitWidth: 480
    implicitHeight: 640

    onEndedChanged: if (ended) closeButton.forceActiveFocus()

    // A pulsing ring behind the avatar: grows from 70 % to 115 % while fading out.
    component PulseRing: Rectangle {
        id: ring
        property real baseOpacity: 0.14
        property int delay: 0
        width: 132
        height: width
        radius: width / 2
        anchors.centerIn: parent
        color: Qt.rgba(1, 1, 1, baseOpacity)
        scale: 0.7
        // The delay shifts the ring once; every cycle after it is the same 1.6 s.
        SequentialAnimation {
            running: ring.visible
            PauseAnimation { duration: ring.delay }
            ParallelAnimation {
                loops: Animation.Infinite
                NumberAnimation { target: ring; property: "scale"; from: 0.7; to: 1.15; duration: 1600; easing.type: Easing.OutQuad }
                NumberAnimation { target: ring; property: "opacity"; from: 1; to: 0; duration: 1600; easing.type: Easing.OutQuad }
            }
        }
    }

    Item {
        id: cardArea
        width: Math.min(360, root.width - 40)
        height: card.height
        anchors.centerIn: parent

        SoftShadow {
            anchors.fill: card
            anchors.margins: -extent
            radius: 28
            blur: 44
            offsetY: 22
            color: "#73000000" // literal: the call card's deep shadow
        }
        GradientBox {
            anchors.fill: card
            radius: 28
            direction: GradientBox.Vertical
            colors: ["#4F46E5", "#6D28D9", "#1E1B4B"] // literal: the call card's own gradient
        }

        Column {
            id: card
            width: parent.width
            topPadding: 30
            bottomPadding: 24
            leftPadding: 24
            rightPadding: 24
            spacing: 14

            // 1. The avatar with its pulsing rings.
            Item {
                width: card.width - card.leftPadding - card.rightPadding
                height: 132
                PulseRing { objectName: "pulseRing0"; visible: !root.ended; width: 132; baseOpacity: 0.14 }
                PulseRing { objectName: "pulseRing1"; visible: !root.ended; width: 110; baseOpacity: 0.20; delay: 400 }
                Rectangle {
                    anchors.centerIn: parent
                    width: 90
                    height: 90
                    radius: 45
                    color: Qt.rgba(1, 1, 1, 0.14)
                    border.width: 2
                    border.color: Qt.rgba(1, 1, 1, 0.35)
                    Icon {
                        anchors.centerIn: parent
                        name: root.endedBadly ? "call_end" : "person"
                        size: 44
                        color: "white"
                    }
                }
            }

            // 2. The number called.
            Label {
                objectName: "callTo"
                width: card.width - card.leftPadding - card.rightPadding
                horizontalAlignment: Text.AlignHCenter
                text: root.call ? root.call.to : ""
                color: "white"
                font.pixelSize: 26
                font.weight: Font.ExtraBold
                wrapMode: Text.WrapAnywhere
            }

            // 3. The status row.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Rectangle {
                    id: liveDot
                    visible: root.live
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: "#34D399" // literal: the live dot's green
                    SequentialAnimation on opacity {
                        running: liveDot.visible
                        loops: Animation.Infinite
                        NumberAnimation { from: 0; to: 1; duration: 700 }
                        NumberAnimation { from: 1; to: 0; duration: 700 }
                    }
                }
                Label {
                    objectName: "callStatus"
                    text: root.call ? root.call.statusLabel : ""
                    color: root.endedBadly ? "#FCA5A5" : Qt.rgba(1, 1, 1, 0.7) // literal: the light red of a call that ended badly
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            // 4. The clock, each character in a cell of one width so the digits do not jump.
            Row {
                objectName: "callClock"
                visible: root.clockText !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: root.clockText
                TextMetrics { id: digit; text: "0"; font.pixelSize: 22; font.weight: Font.Bold; font.family: Theme.fontFamily }
                Repeater {
                    model: root.clockText.split("")
                    Label {
                        required property string modelData
                        width: modelData === ":" ? digit.advanceWidth * 0.6 : digit.advanceWidth + 1
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        color: "white"
                        font: digit.font
                        Accessible.ignored: true
                    }
                }
            }

            // 5. The caller ID.
            Label {
                visible: root.callerLine !== ""
                width: card.width - card.leftPadding - card.rightPadding
                horizontalAlignment: Text.AlignHCenter
                text: root.callerLine
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 12
                elide: Text.ElideRight
            }

            Item { width: 1; height: 6 }

            // 6. Hang up while the call runs; Close once it has ended.
            Item {
                width: card.width - card.leftPadding - card.rightPadding
                height: 66
                visible: !root.ended
                SoftShadow {
                    anchors.fill: hangup
                    anchors.margins: -extent
                    radius: 33
                    blur: 24
                    offsetY: 6
                    color: "#80EF4444" // literal: the hang-up button's red glow, red at 50 %
                }
                AbstractButton {
                    id: hangup
                    objectName: "hangupButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 66
                    height: 66
                    focus: !root.ended
                    focusPolicy: Qt.StrongFocus
                    enabled: !!root.call && !root.call.hangingUp
                    Accessible.role: Accessible.Button
                    Accessible.name: "Hang up"
                    onClicked: if (root.call) root.call.hangup()
                    background: Rectangle {
                        radius: 33
                        color: Theme.red
                        scale: hangup.down ? 0.94 : 1
                        Behavior on scale { NumberAnimation { duration: 100 } }
                        FocusRing { visible: hangup.visualFocus; radius: 33 }
                    }
                    contentItem: Item {
                        Icon {
                            anchors.centerIn: parent
                            visible: !(root.call && root.call.hangingUp)
                            name: "call_end"
                            size: 30
                            color: "white"
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 32
                            height: 32
                            visible: !!root.call && root.call.hangingUp
                            running: visible
                            Material.accent: "white"
                        }
                    }
                }
            }

            AbstractButton {
                id: closeButton
                objectName: "closeCallButton"
                visible: root.ended
                width: card.width - card.leftPadding - card.rightPadding
                height: 50
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: "Close"
                onClicked: if (root.ended) root.done(true)
                background: Rectangle {
                    radius: 14
                    color: Qt.rgba(1, 1, 1, closeButton.down ? 0.26 : closeButton.hovered ? 0.22 : 0.18)
                    FocusRing { visible: closeButton.visualFocus; radius: 14 }
                }
                contentItem: Label {
                    text: "Close"
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
            }
        }
    }
}
