import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The country sheet: a searchable list of the country table. Closes with the picked row
// ({code, name, dial, flag, nsn}) through done(); the frame closes it without one on Escape.
SheetContent {
    id: sheet
    Accessible.name: "Select country"

    readonly property real windowHeight: Window.window ? Window.window.height : 800
    // Share of the window height: a drag anywhere on the sheet moves it between 50 % and 94 %,
    // and the list scrolls with the same drag.
    property alias extent: drag.fraction
    maxHeightRatio: drag.maximum
    panelColor: Theme.pageBackground
    cornerRadius: 26

    implicitWidth: 480
    implicitHeight: Math.round(windowHeight * extent)
    dragOffset: drag.pull

    SheetDrag {
        id: drag
        fraction: 0.8
        minimum: 0.5
        maximum: 0.94
        scroller: list
        onCloseRequested: sheet.done(undefined)
    }

    function pick(index) {
        const row = countries.rowAt(index)
        if (row.code !== undefined)
            sheet.done(row)
    }

    CountryPickerModel { id: countries }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 10
        spacing: 0

        // Drag handle and header.
        Item {
            id: grip
            Layout.fillWidth: true
            Layout.preferredHeight: handle.height + 12 + header.implicitHeight + 12

            Rectangle {
                id: handle
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                width: 44
                height: 5
                radius: 4
                color: Theme.line
            }

            RowLayout {
                id: header
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: handle.bottom
                anchors.topMargin: 12
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                spacing: 8

                SvgIcon {
                    name: "public"
                    color: Theme.indigo
                    implicitWidth: 20
                    implicitHeight: 20
                    Accessible.ignored: true
                }
                Text {
                    text: "Select country"
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    color: Theme.text
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
        }

        TextField {
            id: search
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            focus: true
            placeholderText: "Search country or code"
            placeholderTextColor: Theme.inputLabel // the style's own hint stands under 3:1
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.text
            leftPadding: 40
            topPadding: 10
            bottomPadding: 10
            selectByMouse: true
            cursorDelegate: TextCursor {}
            Accessible.name: placeholderText
            Accessible.role: Accessible.EditableText
            background: Rectangle {
                radius: Theme.inputRadius
                color: Theme.inputFill
                border.width: search.activeFocus ? 1.5 : 0
                border.color: Theme.primary
            }
            SvgIcon {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "search"
                color: Theme.inputPrefixIcon
                Accessible.ignored: true
            }
            onTextChanged: {
                countries.query = text
                list.currentIndex = countries.count > 0 ? 0 : -1
            }
            KeyNavigation.tab: list
            Keys.onDownPressed: list.forceActiveFocus()
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: countries.rows
            currentIndex: 0
            keyNavigationEnabled: true
            activeFocusOnTab: true
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: "Countries"
            KeyNavigation.backtab: search
            ScrollBar.vertical: ScrollBar {}
            WheelScroll { scroller: list }

            Keys.onReturnPressed: sheet.pick(currentIndex)
            Keys.onEnterPressed: sheet.pick(currentIndex)
            Keys.onSpacePressed: sheet.pick(currentIndex)
            Keys.onUpPressed: (event) => {
                if (currentIndex <= 0)
                    search.forceActiveFocus()
                else
                    decrementCurrentIndex()
            }

            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                width: ListView.view ? ListView.view.width : 0
                height: 54
                focusPolicy: Qt.NoFocus
                highlighted: ListView.isCurrentItem && list.activeFocus
                leftPadding: 18
                rightPadding: 18
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.name + ", +" + modelData.dial
                Accessible.onPressAction: sheet.pick(index)
                onClicked: sheet.pick(index)

                contentItem: RowLayout {
                    spacing: 14
                    Text {
                        text: row.modelData.flag
                        font.pixelSize: 22
                        Accessible.ignored: true
                    }
                    Text {
                        text: row.modelData.name
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.text
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                        Accessible.ignored: true
                    }
                    Text {
                        text: "+" + row.modelData.dial
                        font.family: Theme.fontFamily
                        font.pointSize: 13.5 * 72 / 96 // 13.5 px; pixel sizes are whole numbers
                        font.weight: Font.ExtraBold
                        color: Theme.indigo
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
