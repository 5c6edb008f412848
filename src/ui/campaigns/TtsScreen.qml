import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "/tts": write, save, edit and delete saved text-to-speech messages. The editor card on top,
// the saved messages below it, the promotion banner last.
Item {
    id: root
    objectName: "ttsScreen"
    implicitWidth: 1000
    implicitHeight: 760
    Component.onCompleted: nameField.forceActiveFocus()
    StackView.onActivated: nameField.forceActiveFocus()

    TtsScreenState { id: tts }

    // An icon button of a tile, with its accessible name.
    component TileButton: AbstractButton {
        id: tb
        property string glyph
        property color tint: Theme.text
        property real glyphSize: 22
        implicitWidth: 38
        implicitHeight: 38
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        ToolTip.visible: hovered
        ToolTip.text: Accessible.name
        background: Rectangle {
            radius: width / 2
            color: tb.down || tb.hovered ? Qt.rgba(tb.tint.r, tb.tint.g, tb.tint.b, 0.12) : "transparent"
            FocusRing { visible: tb.visualFocus; radius: width / 2; gap: 1 }
        }
        contentItem: Item {
            Icon { anchors.centerIn: parent; name: tb.glyph; size: tb.glyphSize; color: tb.tint }
        }
    }

    // Up and Down move between the tiles, keeping the button column.
    function focusTile(index, column) {
        if (index < 0 || index >= tiles.count)
            return
        const tile = tiles.itemAt(index)
        if (tile)
            tile.focusButton(column)
    }

    AppShell {
        anchors.fill: parent
        selected: -1
        header: StickyHeader {
            title: "Text-to-Speech"
            subtitle: "Generate & save voices to reuse anywhere"
            showUpgrade: true
        }

        Flickable {
            id: flick
            objectName: "ttsPage"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                x: Math.max(16, (flick.width - width) / 2)
                y: 18
                width: Math.min(flick.width - 32, 880)
                spacing: 18

                SectionCard {
                    Layout.fillWidth: true
                    padding: 20
                    ColumnLayout {
                        width: parent.width
                        spacing: 14

                        RowLayout {
                            spacing: 12
                            IconChip { icon: "auto_awesome"; size: 36; radius: 11; iconSize: 20 }
                            Label {
                                objectName: "ttsEditorTitle"
                                text: tts.editing ? "Edit message" : "New message"
                                color: Theme.text
                                font.pixelSize: 17
                                font.weight: Font.ExtraBold
                                Accessible.role: Accessible.Heading
                            }
                        }
                        AppTextField {
                            id: nameField
                            objectName: "ttsName"
                            Layout.fillWidth: true
                            label: "Message name (e.g. \u201CAppointment reminder\u201D)"
                            icon: "label"
                            text: tts.name
                            onTextEdited: (t) => tts.name = t
                        }
                        AppTextField {
                            objectName: "ttsText"
                            Layout.fillWidth: true
                            label: "What should be spoken?"
                            icon: "record_voice_over"
                            maxLines: 4
                            text: tts.text
                            onTextEdited: (t) => tts.text = t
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
                                // An unknown voice selects no entry; it is kept and sent back.
                                currentIndex: tts.voiceIndex
                                displayText: currentIndex < 0 ? "" : currentText
                                Accessible.name: "Voice " + displayText
                                // The style's text box only draws the choice; the box has the name.
                                Component.onCompleted: contentItem.Accessible.ignored = true
                                onActivated: (i) => tts.voiceIndex = i
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            TextButton {
                                objectName: "ttsPreview"
                                text: "Preview"
                                iconName: "play_arrow"
                                outlined: true
                                implicitHeight: 54
                                onClicked: tts.preview()
                            }
                            GradientButton {
                                objectName: "ttsSave"
                                Layout.fillWidth: true
                                label: tts.editing ? "Update" : "Save"
                                icon: "save"
                                loading: tts.saving
                                onClicked: tts.save()
                            }
                        }
                        TextButton {
                            objectName: "ttsCancelEdit"
                            Layout.alignment: Qt.AlignRight
                            visible: tts.editing
                            text: "Cancel edit"
                            onClicked: tts.cancelEdit()
                        }
                    }
                }

                Label {
                    Layout.topMargin: 4
                    text: "Saved messages"
                    color: Theme.text
                    font.pixelSize: 17
                    font.weight: Font.ExtraBold
                    Accessible.role: Accessible.Heading
                }

                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.margins: 24
                    visible: tts.listPhase === ListPhase.Loading
                    running: visible
                    Accessible.name: "Loading messages"
                }
                Label {
                    objectName: "ttsListState"
                    visible: tts.listPhase === ListPhase.Error || tts.listPhase === ListPhase.Empty
                    text: tts.listPhase === ListPhase.Error ? "Could not load messages." : "No saved messages yet."
                    color: Theme.slate
                }

                ColumnLayout {
                    objectName: "ttsTiles"
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        id: tiles
                        model: tts.tiles
                        // A message tile: play, the name with its voice pill over the text, edit, delete.
                        Item {
                            id: tile
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            implicitHeight: tileRow.implicitHeight + 24
                            function focusButton(column) {
                                [playButton, editButton, deleteButton][column].forceActiveFocus()
                            }
                            SoftShadow {
                                anchors.fill: tileFill
                                anchors.margins: -extent
                                radius: 16
                                blur: 12
                                offsetY: 5
                                color: Theme.softShadow
                            }
                            Rectangle { id: tileFill; anchors.fill: parent; radius: 16; color: Theme.card }
                            RowLayout {
                                id: tileRow
                                anchors.fill: parent
                                anchors.leftMargin: 10
                                anchors.rightMargin: 8
                                spacing: 8
                                TileButton {
                                    id: playButton
                                    glyph: "play_circle"
                                    glyphSize: 32
                                    implicitWidth: 44
                                    implicitHeight: 44
                                    tint: Theme.violet
                                    Accessible.name: "Play " + tile.modelData.name
                                    onClicked: tts.preview()
                                    Keys.onUpPressed: root.focusTile(tile.index - 1, 0)
                                    Keys.onDownPressed: root.focusTile(tile.index + 1, 0)
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 4
                                    RowLayout {
                                        Layout.fillWidth: true
                                        spacing: 8
                                        // Filling up to its own width lets a long name give way (and
                                        // elide) before the pill and the buttons leave the card; a
                                        // non-filling item would keep its whole width.
                                        Label {
                                            Layout.fillWidth: true
                                            Layout.maximumWidth: implicitWidth
                                            Layout.minimumWidth: 0
                                            text: tile.modelData.name
                                            color: Theme.text
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font.pixelSize: 15
                                            font.weight: Font.ExtraBold
                                        }
                                        PillTag { label: tile.modelData.voiceLabel; color: Theme.violet }
                                        Item { Layout.fillWidth: true }
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        visible: text !== ""
                                        text: tile.modelData.text
                                        color: Theme.slate
                                        wrapMode: Text.Wrap
                                        elide: Text.ElideRight
                                        maximumLineCount: 2
                                        font.pixelSize: 13
                                    }
                                }
                                TileButton {
                                    id: editButton
                                    glyph: "edit"
                                    tint: Theme.text
                                    Accessible.name: "Edit " + tile.modelData.name
                                    onClicked: {
                                        tts.edit(tile.index)
                                        nameField.forceActiveFocus()
                                        flick.contentY = 0
                                    }
                                    Keys.onUpPressed: root.focusTile(tile.index - 1, 1)
                                    Keys.onDownPressed: root.focusTile(tile.index + 1, 1)
                                }
                                TileButton {
                                    id: deleteButton
                                    glyph: "delete"
                                    tint: Theme.rose
                                    Accessible.name: "Delete " + tile.modelData.name
                                    onClicked: tts.remove(tile.index)
                                    Keys.onUpPressed: root.focusTile(tile.index - 1, 2)
                                    Keys.onDownPressed: root.focusTile(tile.index + 1, 2)
                                }
                            }
                        }
                    }
                }

                PromoBanner {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                }
            }
        }
    }
}
