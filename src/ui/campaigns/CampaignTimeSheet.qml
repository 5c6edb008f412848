import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// Stand-in time picker until the shared one lands: an hour and a minute.
Item {
    id: root
    property var initialTime: null
    signal done(var result)
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 44
    readonly property var start: initialTime ? new Date(initialTime) : new Date()

    ColumnLayout {
        id: column
        x: 22
        y: 22
        width: root.width - 44
        spacing: 14
        Label { text: "Pick a time"; color: Theme.text; font.pixelSize: 18; font.weight: Font.ExtraBold }
        RowLayout {
            spacing: 10
            SpinBox { id: hour; objectName: "timeHour"; focus: true; from: 0; to: 23; value: root.start.getHours(); Accessible.name: "Hour" }
            Label { text: ":"; color: Theme.text; font.pixelSize: 18 }
            SpinBox { id: minute; objectName: "timeMinute"; from: 0; to: 59; value: root.start.getMinutes(); Accessible.name: "Minute" }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button { text: "Cancel"; flat: true; onClicked: root.done(undefined) }
            Button {
                objectName: "timeOk"
                text: "OK"
                highlighted: true
                onClicked: { const d = new Date(root.start); d.setHours(hour.value, minute.value, 0, 0); root.done(d) }
            }
        }
    }
}
