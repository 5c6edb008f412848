import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The saved text-to-speech library: a list of saved messages and clips, a new-message form,
// deletion. Closes with the picked or newly saved message through done().
SheetContent {
    id: sheet
    objectName: "ttsLibrarySheet"
    Accessible.name: "Text-to-Speech library"

    readonly property real windowHeight: Window.window ? Window.window.height : 800
    // Share of the window height: a drag anywhere on the sheet moves it between 50 % and 94 %,
    // and the list scrolls with the same drag.
    property alias extent: drag.fraction
    maxHeightRatio: drag.maximum
    dragOffset: drag.pull
    panelColor: Theme.pageBackground
    cornerRadius: 28

    implicitWidth: 560
    implicitHeight: Math.round(windowHeight * extent)

    TtsLibrarySheetState {
        id: lib
        onPicked: (message) => sheet.done(message)
    }
    Component.onCompleted: lib.start()

    SheetDrag {
        id: drag
        fraction: 0.8
        minimum: 0.5
        maximum: 0.94
        scroller: list
        onCloseRequested: sheet.done(undefined)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 10
        spacing: 0

        Item {
            id: grip
            Layout.fillWidth: true
            Layout.preferredHeight: 5 + 12 + header.implicitHeight + 10
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 44; height: 5; radius: 3
                color: Theme.line
            }
            HoverHandler { cursorShape: Qt.SizeVerCursor }
            RowLayout {
                id: header
                anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
                anchors.leftMargin: 18; anchors.rightMargin: 10
                spacing: 8
                Icon { name: "record_voice_over"; size: 22; color: Theme.violet }
                Text {
                    Layout.fillWidth: true
                    text: "Text-to-Speech library"
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.ExtraBold
                    color: Theme.text
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                TextButton {
                    id: toggle
                    objectName: "ttsNewToggle"
                    focus: true
                    tint: Theme.violet
                    text: lib.creating ? "Cancel" : "New"
                    iconName: lib.creating ? "close" : "add"
                    onClicked: lib.creating = !lib.creating
                }
            }
        }

        // The new-message form.
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 16; Layout.rightMargin: 16; Layout.bottomMargin: 10
            visible: lib.creating
            implicitHeight: form.implicitHeight + 28
            radius: 16
            color: Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.07)
            ColumnLayout {
                id: form
                anchors.fill: parent
                anchors.margins: 14
                spacing: 10
                AppTextField {
                    id: nameField
                    objectName: "ttsName"
                    Layout.fillWidth: true
                    label: "Message name"
                    icon: "label"
                    text: lib.name
                    onTextEdited: (t) => lib.name = t
                }
                AppTextField {
                    objectName: "ttsText"
                    Layout.fillWidth: true
                    label: "What should be spoken?"
                    icon: "record_voice_over"
                    maxLines: 3
                    text: lib.text
                    onTextEdited: (t) => lib.text = t
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label { text: "Voice"; color: Theme.slate; font.pixelSize: 12; font.weight: Font.DemiBold }
                    ComboBox {
                        objectName: "ttsVoice"
                        Layout.fillWidth: true
                        model: TtsCatalogue.voices
                        textRole: "label"
                        currentIndex: lib.voiceIndex
                        Accessible.name: "Voice " + currentText
                        // The style's text box only draws the choice; the box has the name.
                        Component.onCompleted: contentItem.Accessible.ignored = true
                        onActivated: (i) => lib.voiceIndex = i
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    TextButton {
                        objectName: "ttsFormPreview"
                        text: "Preview"
                        iconName: "play_arrow"
                        tint: Theme.violet
                        outlined: true
                        onClicked: lib.preview(-1)
                    }
                    GradientButton {
                        objectName: "ttsSave"
                        Layout.fillWidth: true
                        label: "Save & use"
                        icon: "check"
                        loading: lib.saving
                        onClicked: lib.saveNew()
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ProgressRing {
                anchors.centerIn: parent
                visible: lib.loading
                width: 28; height: 28
            }
            Text {
                objectName: "ttsEmpty"
                anchors.centerIn: parent
                width: parent.width - 40
                visible: !lib.loading && list.count === 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "No saved messages yet.\nTap “New” to generate one."
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.slate
            }
            ListView {
                id: list
                objectName: "ttsList"
                anchors.fill: parent
                anchors.leftMargin: 16; anchors.rightMargin: 16; anchors.bottomMargin: 12
                visible: !lib.loading
                clip: true
                spacing: 8
                model: lib.rows
                keyNavigationEnabled: true
                activeFocusOnTab: true
                highlightMoveDuration: 0
                Accessible.role: Accessible.List
                Accessible.name: "Saved messages"
                Keys.onReturnPressed: lib.pickAt(currentIndex)
                Keys.onEnterPressed: lib.pickAt(currentIndex)
                Keys.onDeletePressed: lib.remove(currentIndex)
                ScrollBar.vertical: ScrollBar {}

                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    readonly property color tint: modelData.audio ? Theme.cyan : Theme.violet
                    width: ListView.view ? ListView.view.width : 0
                    height: 74
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.name + ", " + modelData.pill + ", " + modelData.subtitle
                    SectionCard { anchors.fill: parent; padding: 0 }
                    FocusRing { visible: row.ListView.isCurrentItem && list.activeFocus; radius: Theme.cardRadius }
                    MouseArea { anchors.fill: parent; onClicked: lib.pickAt(row.index) }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 6; anchors.rightMargin: 6
                        spacing: 6
                        ToolButton {
                            focusPolicy: Qt.NoFocus
                            Accessible.name: "Preview " + row.modelData.name
                            contentItem: Icon { name: "play_circle"; size: 30; color: row.tint }
                            onClicked: lib.preview(row.index)
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Text {
                                    Layout.fillWidth: true
                                    text: row.modelData.name
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                    color: Theme.text
                                }
                                PillTag {
                                    label: row.modelData.pill
                                    color: row.tint
                                    icon: row.modelData.audio ? "graphic_eq" : ""
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: row.modelData.subtitle
                                elide: Text.ElideRight
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                font.family: Theme.fontFamily
                                font.pointSize: 12.5 * 72 / 96
                                color: Theme.slate
                            }
                        }
                        ToolButton {
                            objectName: "ttsDelete" + row.index
                            // In the Tab chain, after the list: a row can go without its Delete key.
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: "Delete " + row.modelData.name
                            contentItem: Icon { name: "delete"; size: 22; color: Theme.rose }
                            onClicked: lib.remove(row.index)
                        }
                    }
                }
            }
        }
    }
}
