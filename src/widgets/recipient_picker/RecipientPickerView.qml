import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The phone bar (country, number, add, "More sources") over a two-column grid of chips, drawn
// for a picker state that its host made: RecipientPicker makes its own, the voice composer
// hands in the one it builds into its page.
Item {
    id: root
    property RecipientPickerState picker: null
    readonly property RecipientList recipients: picker ? picker.recipients : null

    implicitWidth: 520
    implicitHeight: column.implicitHeight

    Connections {
        target: root.picker
        function onPhoneChanged() { if (phoneField.text !== root.picker.phone) phoneField.text = root.picker.phone }
    }

    component Divider: Rectangle { width: 1; Layout.preferredHeight: 26; color: Theme.line }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 12

        Item {
            Layout.fillWidth: true
            implicitHeight: 56
            SoftShadow {
                anchors.fill: bar
                anchors.margins: -extent
                radius: 18
                blur: 24
                offsetY: 8
                color: Theme.softShadow
            }
            Rectangle {
                id: bar
                anchors.fill: parent
                radius: 18
                color: Theme.card
                border.width: phoneField.activeFocus ? 1.5 : 1
                border.color: phoneField.activeFocus ? Theme.indigo : Theme.line
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                spacing: 6

                AbstractButton {
                    id: countryButton
                    objectName: "recipientCountry"
                    Layout.fillHeight: true
                    focusPolicy: Qt.StrongFocus
                    padding: 8
                    Accessible.role: Accessible.Button
                    Accessible.name: "Country: " + (root.picker?.countryName ?? "") + ", +" + (root.picker?.countryDial ?? "")
                    onClicked: root.picker?.pickCountry()
                    background: Rectangle {
                        radius: 12
                        color: countryButton.hovered ? Theme.inputFill : "transparent"
                        FocusRing { visible: countryButton.visualFocus; radius: 12 }
                    }
                    contentItem: Row {
                        spacing: 4
                        Text { anchors.verticalCenter: parent.verticalCenter; text: root.picker?.countryFlag ?? ""; font.pixelSize: 20 }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "+" + (root.picker?.countryDial ?? "")
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                        Icon { anchors.verticalCenter: parent.verticalCenter; name: "arrow_drop_down"; size: 20; color: Theme.slate }
                    }
                }
                Divider {}
                TextField {
                    id: phoneField
                    objectName: "recipientPhone"
                    Layout.fillWidth: true
                    placeholderText: "Add phone number"
                    placeholderTextColor: Theme.inputLabel // the style's own hint stands under 3:1
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.text
                    background: null
                    selectByMouse: true
                    Accessible.name: placeholderText
                    Accessible.role: Accessible.EditableText
                    onTextEdited: {
                        if (!root.picker)
                            return
                        root.picker.phone = text
                        if (text !== root.picker.phone)
                            text = root.picker.phone
                        cursorPosition = text.length
                    }
                    onAccepted: root.picker?.addCurrent()
                }
                AbstractButton {
                    id: addButton
                    objectName: "recipientAdd"
                    implicitWidth: 34
                    implicitHeight: 34
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: "Add number"
                    onClicked: root.picker?.addCurrent()
                    background: Item {
                        GradientBox {
                            anchors.fill: parent
                            radius: 17
                            visible: root.picker?.ready ?? false
                            colors: Theme.brandColors
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 17
                            visible: !(root.picker?.ready ?? false)
                            color: Qt.rgba(0.39, 0.45, 0.55, 0.12)
                        }
                        FocusRing { visible: addButton.visualFocus; radius: 20 }
                    }
                    contentItem: Item {
                        Icon { anchors.centerIn: parent; name: "add"; size: 20; color: root.picker?.ready ? "white" : Theme.hint }
                    }
                }
                Divider {}
                ToolButton {
                    id: sourcesButton
                    objectName: "recipientSources"
                    Accessible.name: "More sources"
                    ToolTip.visible: hovered
                    ToolTip.text: "More sources"
                    contentItem: Icon { name: "more_vert"; size: 22; color: Theme.text }
                    onClicked: sourcesMenu.open()
                    Menu {
                        id: sourcesMenu
                        y: sourcesButton.height
                        x: sourcesButton.width - width
                        width: 270
                        Repeater {
                            model: [
                                { value: "phonebook", title: "Phonebook", subtitle: "Your device contacts", icon: "contact_phone", color: Theme.cyan },
                                { value: "groups", title: "Contact Groups", subtitle: "Add a whole group", icon: "groups", color: Theme.violet },
                                { value: "lists", title: "Contact Lists", subtitle: "Your saved contacts", icon: "list_alt", color: Theme.orange }
                            ]
                            MenuItem {
                                id: entry
                                required property var modelData
                                objectName: "recipientSource_" + modelData.value
                                Accessible.name: modelData.title + ". " + modelData.subtitle
                                height: 60
                                onTriggered: {
                                    if (!root.picker) return
                                    if (modelData.value === "phonebook") root.picker.phonebook()
                                    else if (modelData.value === "groups") root.picker.pickGroup()
                                    else root.picker.pickList()
                                }
                                contentItem: RowLayout {
                                    spacing: 12
                                    IconChip {
                                        icon: entry.modelData.icon
                                        color: entry.modelData.color
                                        soft: true
                                        size: 36
                                        radius: 10
                                        iconSize: 20
                                    }
                                    ColumnLayout {
                                        spacing: 1
                                        Layout.fillWidth: true
                                        Text {
                                            text: entry.modelData.title
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 14
                                            font.weight: Font.Bold
                                            color: Theme.text
                                        }
                                        Text {
                                            text: entry.modelData.subtitle
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 12
                                            color: Theme.slate
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // Chips two to a row, 7 px apart.
        Flow {
            id: grid
            objectName: "recipientGrid"
            Layout.fillWidth: true
            visible: root.recipients && root.recipients.count > 0
            spacing: 7
            Repeater {
                model: root.recipients ? root.recipients.rows : []
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    required property int index
                    width: Math.floor((root.width - 7) / 2)
                    height: 48
                    radius: 14
                    color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.10)
                    border.width: 1
                    border.color: Qt.rgba(Theme.cyan.r, Theme.cyan.g, Theme.cyan.b, 0.30)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.title + (modelData.subtitle !== "" ? ", " + modelData.subtitle : "")
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 4
                        spacing: 8
                        GradientBox {
                            implicitWidth: 26
                            implicitHeight: 26
                            radius: 13
                            colors: Theme.brandColors
                            Text {
                                anchors.centerIn: parent
                                text: chip.modelData.initial
                                color: "white"
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: Font.ExtraBold
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                Layout.fillWidth: true
                                text: chip.modelData.title
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: Font.Bold
                                color: Theme.text
                            }
                            Text {
                                Layout.fillWidth: true
                                visible: chip.modelData.subtitle !== ""
                                text: chip.modelData.subtitle
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                                color: Theme.slate
                            }
                        }
                        ToolButton {
                            objectName: "recipientRemove" + chip.index
                            implicitWidth: 30
                            implicitHeight: 30
                            Accessible.name: "Remove " + chip.modelData.title
                            contentItem: Icon { name: "close"; size: 16; color: Theme.slate }
                            onClicked: root.picker?.remove(chip.index)
                        }
                    }
                }
            }
        }
    }
}
