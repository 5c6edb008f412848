import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// Tick contacts from the service ("saved") or the address book ("device"); the footer button
// closes with the ticks in the order made. Space ticks the current row, Enter confirms.
SheetContent {
    id: sheet
    objectName: "contactPickerSheet"
    Accessible.name: "Select contacts"
    property string source: "saved"

    readonly property real windowHeight: Window.window ? Window.window.height : 800
    property real extent: 0.85
    readonly property real minExtent: 0.5
    readonly property real maxExtent: 0.92
    maxHeightRatio: maxExtent

    implicitWidth: 560
    implicitHeight: Math.round(windowHeight * extent)

    ContactPickerSheetState {
        id: picker
        source: sheet.source
        onFinished: (picks) => sheet.done(picks)
    }
    Component.onCompleted: picker.start()

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 10
        spacing: 10

        Item {
            id: grip
            Layout.fillWidth: true
            Layout.preferredHeight: 5 + 12 + header.implicitHeight
            property real startExtent: sheet.extent
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 44; height: 5; radius: 3
                color: Theme.line
            }
            MouseArea {
                property real startY: 0
                anchors.fill: parent
                cursorShape: Qt.SizeVerCursor
                onPressed: (mouse) => { startY = mapToItem(null, mouse.x, mouse.y).y; grip.startExtent = sheet.extent }
                onPositionChanged: (mouse) => {
                    if (!pressed || sheet.windowHeight <= 0)
                        return
                    const dy = mapToItem(null, mouse.x, mouse.y).y - startY
                    sheet.extent = Math.max(sheet.minExtent, Math.min(sheet.maxExtent, grip.startExtent - dy / sheet.windowHeight))
                }
            }
            RowLayout {
                id: header
                anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
                anchors.leftMargin: 18; anchors.rightMargin: 18
                spacing: 10
                Text {
                    Layout.fillWidth: true
                    text: "Select contacts"
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.ExtraBold
                    color: Theme.text
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                PillTag {
                    objectName: "contactPickerCount"
                    visible: picker.pickedCount > 0
                    label: picker.pickedCount + " selected"
                }
            }
        }

        TextField {
            id: search
            objectName: "contactPickerSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 16; Layout.rightMargin: 16
            focus: true
            placeholderText: "Search"
            placeholderTextColor: Theme.inputLabel // the style's own hint stands under 3:1
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.text
            leftPadding: 40
            topPadding: 10
            bottomPadding: 10
            selectByMouse: true
            Accessible.name: placeholderText
            Accessible.role: Accessible.EditableText
            background: Rectangle {
                radius: Theme.inputRadius
                color: Theme.inputFill
                border.width: search.activeFocus ? 1.5 : 0
                border.color: Theme.primary
            }
            Icon {
                anchors.left: parent.left; anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"; size: 20
                color: Theme.inputPrefixIcon
            }
            onTextChanged: picker.search = text
            Keys.onDownPressed: list.forceActiveFocus()
            KeyNavigation.tab: list.count > 0 ? list : confirmButton
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ProgressRing {
                anchors.centerIn: parent
                visible: picker.loading
                width: 28; height: 28
            }
            Text {
                objectName: "contactPickerEmpty"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: !picker.loading && list.count === 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: picker.emptyText
                Accessible.name: text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.slate
            }
            ListView {
                id: list
                objectName: "contactPickerList"
                anchors.fill: parent
                visible: !picker.loading
                clip: true
                model: picker.rows
                keyNavigationEnabled: true
                activeFocusOnTab: true
                highlightMoveDuration: 0
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.List
                Accessible.name: "Contacts"
                ScrollBar.vertical: ScrollBar {}
                // Paged and end moves; a list reached by Tab starts on its first row.
                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                Keys.onPressed: (event) => {
                    const page = Math.max(1, Math.floor(height / 64) - 1)
                    let to = -1
                    if (event.key === Qt.Key_PageDown) to = currentIndex + page
                    else if (event.key === Qt.Key_PageUp) to = currentIndex - page
                    else if (event.key === Qt.Key_Home) to = 0
                    else if (event.key === Qt.Key_End) to = count - 1
                    else return
                    event.accepted = true
                    if (count > 0)
                        currentIndex = Math.max(0, Math.min(count - 1, to))
                }
                Keys.onSpacePressed: picker.toggle(currentIndex)
                Keys.onReturnPressed: picker.confirm()
                Keys.onEnterPressed: picker.confirm()
                Keys.onUpPressed: (event) => { if (currentIndex <= 0) search.forceActiveFocus(); else decrementCurrentIndex() }
                KeyNavigation.tab: confirmButton

                delegate: ItemDelegate {
                    id: row
                    required property string title
                    required property string phone
                    required property bool ticked
                    required property int index
                    width: ListView.view ? ListView.view.width : 0
                    height: 64
                    focusPolicy: Qt.NoFocus
                    highlighted: ListView.isCurrentItem && list.activeFocus
                    leftPadding: 16
                    rightPadding: 10
                    // The tick speaks for the row: a check box with its state.
                    Accessible.ignored: true
                    onClicked: { list.currentIndex = index; picker.toggle(index) }
                    // Plain anchors, sized and placed to whole pixels as a layout would: rows
                    // are made as the list scrolls, and layouts cost them most.
                    contentItem: Item {
                        Avatar {
                            y: Math.round((parent.height - height) / 2)
                            name: row.title
                            size: 42
                        }
                        Item {
                            id: texts
                            x: 42 + 12
                            width: Math.max(0, parent.width - x - 12 - tick.width)
                            height: Math.ceil(titleText.implicitHeight) + 2 + Math.ceil(phoneText.implicitHeight)
                            y: Math.round((parent.height - height) / 2)
                            Text {
                                id: titleText
                                width: texts.width
                                text: row.title
                                Accessible.name: text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                color: Theme.text
                            }
                            Text {
                                id: phoneText
                                y: Math.ceil(titleText.implicitHeight) + 2
                                width: texts.width
                                text: row.phone
                                Accessible.name: text
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.slate
                            }
                        }
                        CheckBox {
                            id: tick
                            x: parent.width - width
                            y: Math.round((parent.height - height) / 2)
                            width: Math.ceil(implicitWidth)
                            height: Math.ceil(implicitHeight)
                            checked: row.ticked
                            checkable: false
                            focusPolicy: Qt.NoFocus
                            Accessible.ignored: true
                            onClicked: { list.currentIndex = row.index; picker.toggle(row.index) }
                        }
                        // The row's check box in the tree (a control's own role would win over one set here).
                        Item {
                            anchors.fill: tick
                            Accessible.role: Accessible.CheckBox
                            Accessible.checkable: true
                            Accessible.checked: row.ticked
                            Accessible.name: row.title + ", " + row.phone
                        }
                    }
                }
            }
        }

        GradientButton {
            id: confirmButton
            objectName: "contactPickerConfirm"
            Layout.fillWidth: true
            Layout.leftMargin: 16; Layout.rightMargin: 16; Layout.bottomMargin: 16
            label: picker.buttonLabel
            icon: "check"
            enabled: picker.pickedCount > 0
            loading: picker.busy
            onClicked: picker.confirm()
            KeyNavigation.tab: search
        }
    }
}
