import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Choose a group": the service's contact groups; closes with the tapped row's index.
SheetContent {
    id: sheet
    Accessible.name: "Choose a group"
    property var groups: []
    implicitWidth: 480
    implicitHeight: Math.min(column.implicitHeight + 20, (Window.window ? Window.window.height : 800) * 0.8)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.topMargin: 10
        spacing: 8
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 44; height: 5; radius: 3
            color: Theme.line
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            text: "Choose a group"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.ExtraBold
            color: Theme.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ListView {
            id: list
            objectName: "groupList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            Layout.bottomMargin: 12
            clip: true
            focus: true
            model: sheet.groups
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: "Contact groups"
            Keys.onReturnPressed: sheet.done(currentIndex)
            Keys.onEnterPressed: sheet.done(currentIndex)
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                width: ListView.view ? ListView.view.width : 0
                height: 60
                highlighted: ListView.isCurrentItem && list.activeFocus
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.name + ", " + modelData.count
                onClicked: sheet.done(index)
                contentItem: RowLayout {
                    spacing: 12
                    IconChip { icon: "sell"; soft: true; size: 36; radius: 10; iconSize: 20 }
                    ColumnLayout {
                        spacing: 1
                        Layout.fillWidth: true
                        Text { Layout.fillWidth: true; elide: Text.ElideRight; text: row.modelData.name; font.family: Theme.fontFamily; font.pixelSize: 14; font.weight: Font.Bold; color: Theme.text }
                        Text { Layout.fillWidth: true; elide: Text.ElideRight; text: row.modelData.count; font.family: Theme.fontFamily; font.pixelSize: 12; color: Theme.slate }
                    }
                }
            }
        }
    }
}
