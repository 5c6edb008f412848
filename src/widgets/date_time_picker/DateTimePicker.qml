import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The date and time dialog (see date_time_picker.h). Opened with `first`, `last` ("yyyy-MM-dd",
// empty for no bound) and `initial` ("yyyy-MM-ddTHH:mm"); closes with {date, hour, minute}
// through done(), or without an answer on "Cancel" and Escape.
SheetContent {
    id: sheet
    Accessible.name: "Pick date & time"
    property string first
    property string last
    property string initial

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 40
    // A day's cell: 42 px, narrower when the dialog is (seven cells and six gaps across).
    readonly property real cell: Math.max(30, Math.min(42, Math.floor((column.width - 12) / 7)))

    DateTimePickerModel {
        id: picker
        first: sheet.first
        last: sheet.last
        initial: sheet.initial
    }

    component DayLabel: Text {
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Bold
        color: Theme.slate
        horizontalAlignment: Text.AlignHCenter
        Accessible.ignored: true
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Icon { name: "event"; size: 22; color: Theme.indigo }
            Text {
                Layout.fillWidth: true
                text: "Pick date & time"
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.ExtraBold
                color: Theme.text
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "pickerPrevMonth"
                contentItem: Icon { name: "chevron_left"; size: 22; color: parent.enabled ? Theme.text : Theme.slate }
                enabled: picker.canPrev
                focusPolicy: Qt.NoFocus
                Accessible.name: "Previous month"
                onClicked: picker.prevMonth()
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: picker.monthTitle
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: Theme.text
            }
            ToolButton {
                objectName: "pickerNextMonth"
                contentItem: Icon { name: "chevron_right"; size: 22; color: parent.enabled ? Theme.text : Theme.slate }
                enabled: picker.canNext
                focusPolicy: Qt.NoFocus
                Accessible.name: "Next month"
                onClicked: picker.nextMonth()
            }
        }

        // The month grid: arrows move the day, Page Up / Page Down the month.
        Grid {
            id: grid
            objectName: "pickerGrid"
            Layout.alignment: Qt.AlignHCenter
            columns: 7
            spacing: 2
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: "Date " + picker.summary
            Keys.onLeftPressed: picker.moveSelection(-1)
            Keys.onRightPressed: picker.moveSelection(1)
            Keys.onUpPressed: picker.moveSelection(-7)
            Keys.onDownPressed: picker.moveSelection(7)
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_PageUp) { picker.moveMonth(-1); event.accepted = true }
                else if (event.key === Qt.Key_PageDown) { picker.moveMonth(1); event.accepted = true }
            }
            Keys.onReturnPressed: hourBox.forceActiveFocus()
            Keys.onEnterPressed: hourBox.forceActiveFocus()

            Repeater {
                model: ["S", "M", "T", "W", "T", "F", "S"]
                DayLabel { required property string modelData; width: sheet.cell; height: 24; text: modelData; verticalAlignment: Text.AlignVCenter }
            }
            Repeater {
                model: picker.days
                delegate: Rectangle {
                    required property var modelData
                    width: sheet.cell
                    height: 38
                    radius: Math.min(width, height) / 2
                    color: modelData.selected ? Theme.indigo : "transparent"
                    border.width: modelData.today && !modelData.selected ? 1 : 0
                    border.color: Theme.indigo
                    opacity: modelData.selectable ? 1 : 0.35
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -2
                        radius: parent.radius + 2
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.violet
                        visible: parent.modelData.selected && grid.activeFocus
                    }
                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData.day
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: parent.modelData.selected ? Font.Bold : Font.Normal
                        color: parent.modelData.selected ? "white" : (parent.modelData.inMonth ? Theme.text : Theme.slate)
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: parent.modelData.selectable
                        // Focus first: the pick rebuilds the cells, this one with them.
                        onClicked: { grid.forceActiveFocus(); picker.select(parent.modelData.date) }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Icon { name: "schedule"; size: 20; color: Theme.orange }
            SpinBox {
                id: hourBox
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                objectName: "pickerHour"
                from: 0
                to: 23
                value: picker.hour
                editable: true
                wrap: true
                Accessible.name: "Hour"
                textFromValue: (v) => (v < 10 ? "0" : "") + v
                onValueModified: picker.hour = value
            }
            Text { text: ":"; font.pixelSize: 18; font.weight: Font.Bold; color: Theme.text }
            SpinBox {
                id: minuteBox
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                objectName: "pickerMinute"
                from: 0
                to: 59
                value: picker.minute
                editable: true
                wrap: true
                Accessible.name: "Minute"
                textFromValue: (v) => (v < 10 ? "0" : "") + v
                onValueModified: picker.minute = value
            }
        }

        Text {
            objectName: "pickerSummary"
            Layout.fillWidth: true
            text: picker.summary
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.slate
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            TextButton {
                objectName: "pickerCancel"
                text: "Cancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1 // a third of the row; "Done" takes the rest
                onClicked: sheet.done(undefined)
            }
            GradientButton {
                objectName: "pickerDone"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                label: "Done"
                icon: "check"
                onClicked: sheet.done(picker.answer())
            }
        }
    }
}
