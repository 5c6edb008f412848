import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Create group": a name and ticks over all loaded contacts. Closes with true for "Create";
// the screen reads the name and the ticks from `form`.
SheetContent {
    id: root
    property QtObject form: null
    readonly property var pick: form ? form.contacts : null

    implicitWidth: 380
    // The dialog frame is this wide, less where the window is narrower.
    dialogWidth: 380
    implicitHeight: column.implicitHeight + 48
    Accessible.role: Accessible.Dialog
    Accessible.name: "Create group"

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 14

        Label {
            text: "Create group"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 19
            font.weight: Font.ExtraBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        AppTextField {
            objectName: "newGroupName"
            Layout.fillWidth: true
            focus: true
            label: "Group name"
            icon: "sell"
            text: root.form ? root.form.name : ""
            onTextEdited: (t) => { if (root.form) root.form.name = t }
        }
        Label {
            text: "Add contacts to this group"
            color: Theme.slate
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 260
            radius: 14
            color: "transparent"
            border.width: picks.activeFocus ? 1.5 : 1
            border.color: picks.activeFocus ? Theme.indigo : Theme.line

            Label {
                anchors.centerIn: parent
                visible: !root.pick || root.pick.count === 0
                text: "No contacts yet."
                color: Theme.slate
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            ListView {
                id: picks
                objectName: "groupPicks"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: root.pick
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.List
                Accessible.name: "Contacts"
                ScrollBar.vertical: ScrollBar {}
                // Paged and end moves; a list reached by Tab starts on its first row.
                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                Keys.onPressed: (event) => {
                    const page = Math.max(1, Math.floor(height / 48) - 1)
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
                Keys.onSpacePressed: if (root.pick) root.pick.toggle(currentIndex)
                Keys.onReturnPressed: if (root.pick) root.pick.toggle(currentIndex)
                delegate: AbstractButton {
                    id: pickRow
                    required property int index
                    required property string name
                    required property string phone
                    required property bool ticked
                    required property bool hasId
                    width: ListView.view ? ListView.view.width : 0
                    height: 48
                    focusPolicy: Qt.NoFocus
                    enabled: hasId
                    // The tick speaks for the row: a check box with its state.
                    Accessible.ignored: true
                    onClicked: root.pick.toggle(index)
                    background: Rectangle {
                        radius: 10
                        color: pickRow.ListView.isCurrentItem && picks.activeFocus ? Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.10)
                                                                                   : (pickRow.hovered ? Theme.inputFill : "transparent")
                    }
                    contentItem: RowLayout {
                        spacing: 10
                        Icon {
                            Layout.leftMargin: 8
                            name: pickRow.ticked ? "check_box" : "check_box_outline_blank"
                            size: 22
                            color: pickRow.ticked ? Theme.indigo : Theme.slate
                            Accessible.ignored: false
                            Accessible.role: Accessible.CheckBox
                            Accessible.checkable: true
                            Accessible.checked: pickRow.ticked
                            Accessible.name: pickRow.name + ", " + pickRow.phone
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                Layout.fillWidth: true
                                text: pickRow.name
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.Bold
                            }
                            Label {
                                Layout.fillWidth: true
                                text: pickRow.phone
                                elide: Text.ElideRight
                                color: Theme.slate
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            DialogTextButton { objectName: "groupCancel"; label: "Cancel"; onClicked: root.done(undefined) }
            DialogTextButton { objectName: "groupCreate"; label: "Create"; filled: true; onClicked: root.done(true) }
        }
    }
}
