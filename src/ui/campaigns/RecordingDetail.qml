import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The detail sheet of one recording: opens at 70 % of the window's height and a drag anywhere on
// it moves it between 40 % and 92 %, its content scrolling with the same drag. The AI summary with
// its action items, then the transcript.
SheetContent {
    id: root
    cornerRadius: 24
    maxHeightRatio: drag.maximum
    dragOffset: drag.pull
    property var recordingId
    readonly property real windowHeight: Window.height > 0 ? Window.height : 800
    property alias fraction: drag.fraction

    implicitWidth: 620
    implicitHeight: Math.round(windowHeight * fraction)
    Accessible.role: Accessible.Dialog
    Accessible.name: "Call recording"

    RecordingDetailState { id: detail; recordingId: root.recordingId }

    SheetDrag {
        id: drag
        fraction: 0.7
        minimum: 0.4
        maximum: 0.92
        closeSlack: 0.1
        scroller: flick
        onCloseRequested: root.done(undefined)
    }

    component Caption: RowLayout {
        property string glyph
        property color tint
        property string text
        spacing: 6
        Icon { name: parent.glyph; size: 16; color: parent.tint; Layout.preferredWidth: 16; Layout.preferredHeight: 16 }
        Label {
            text: parent.text
            color: parent.tint
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 0.6
            Accessible.role: Accessible.Heading
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The drag handle.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 26
            Rectangle { anchors.centerIn: parent; width: 44; height: 5; radius: 3; color: Theme.line }
            HoverHandler { cursorShape: Qt.SizeVerCursor }
        }

        BusyIndicator {
            objectName: "detailLoading"
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 40
            visible: detail.phase === ListPhase.Loading
            running: visible
            Accessible.name: "Loading recording"
        }
        Label {
            objectName: "detailError"
            Layout.fillWidth: true
            Layout.margins: 40
            visible: detail.phase === ListPhase.Error
            horizontalAlignment: Text.AlignHCenter
            text: "Could not load."
            color: Theme.slate
        }

        Flickable {
            id: flick
            objectName: "detailBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: detail.phase === ListPhase.List
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                x: 22
                width: flick.width - 44
                spacing: 10

                RowLayout {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 6
                    Label {
                        Layout.fillWidth: true
                        text: "Call recording"
                        color: Theme.text
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                    }
                    TextButton {
                        objectName: "playButton"
                        visible: detail.playable
                        filled: true
                        text: "Play"
                        iconName: "play_arrow"
                        onClicked: detail.play()
                    }
                }

                Caption {
                    visible: detail.summary !== ""
                    glyph: "auto_awesome"
                    tint: Theme.indigo
                    text: "AI summary"
                }
                Label {
                    objectName: "summaryText"
                    visible: detail.summary !== ""
                    Layout.fillWidth: true
                    Layout.bottomMargin: 6
                    text: detail.summary
                    color: Theme.text
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                }
                Caption {
                    objectName: "actionItemsCaption"
                    visible: detail.actionItems.length > 0
                    glyph: "checklist"
                    tint: Theme.green
                    text: "Action items"
                }
                Repeater {
                    model: detail.actionItems
                    RowLayout {
                        id: item
                        required property string modelData
                        Layout.fillWidth: true
                        spacing: 8
                        Icon { name: "check_circle"; size: 18; color: Theme.green; Layout.alignment: Qt.AlignTop
                               Layout.preferredWidth: 18; Layout.preferredHeight: 18 }
                        Label {
                            Layout.fillWidth: true
                            text: item.modelData
                            color: Theme.text
                            wrapMode: Text.Wrap
                            font.pixelSize: 14
                        }
                    }
                }

                Caption {
                    Layout.topMargin: 8
                    glyph: "subject"
                    tint: Theme.violet
                    text: "Transcript"
                }
                Label {
                    objectName: "transcriptText"
                    Layout.fillWidth: true
                    text: detail.transcript !== "" ? detail.transcript : "Transcript not available yet."
                    color: detail.transcript !== "" ? Theme.text : Theme.slate
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    lineHeight: 1.25
                }
            }
        }
    }
}
