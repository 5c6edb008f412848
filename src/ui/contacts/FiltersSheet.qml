import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The filters sheet: the sort and the favourites switch. A choice applies at once and closes
// the sheet, with {sort} or {favoritesOnly}.
SheetContent {
    id: root
    property int sort: ContactsScreenState.SortByName
    property bool favoritesOnly: false

    implicitWidth: 480
    implicitHeight: column.implicitHeight + 36
    Accessible.role: Accessible.Dialog
    Accessible.name: "Filters"

    ColumnLayout {
        id: column
        x: 18
        y: 10
        width: parent.width - 36
        spacing: 4

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 10
            implicitWidth: 44
            implicitHeight: 5
            radius: 3
            color: Theme.line
        }
        Label {
            text: "Sort by"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
        }
        RadioButton {
            objectName: "sortName"
            Layout.fillWidth: true
            focus: root.sort !== ContactsScreenState.SortByRecent
            text: "Name (A–Z)"
            checked: root.sort !== ContactsScreenState.SortByRecent
            font.family: Theme.fontFamily
            Accessible.name: text
            onClicked: root.done({ "sort": ContactsScreenState.SortByName })
        }
        RadioButton {
            objectName: "sortRecent"
            Layout.fillWidth: true
            focus: root.sort === ContactsScreenState.SortByRecent
            text: "Recently added"
            checked: root.sort === ContactsScreenState.SortByRecent
            font.family: Theme.fontFamily
            Accessible.name: text
            onClicked: root.done({ "sort": ContactsScreenState.SortByRecent })
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            implicitHeight: 1
            color: Theme.line
        }
        Switch {
            objectName: "favoritesOnly"
            Layout.fillWidth: true
            text: "Favorites only"
            checked: root.favoritesOnly
            font.family: Theme.fontFamily
            Accessible.name: text
            onClicked: root.done({ "favoritesOnly": checked })
        }
    }
}
