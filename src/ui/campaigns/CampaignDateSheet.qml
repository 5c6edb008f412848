import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// Stand-in date picker until the shared one lands: a day between firstDate and lastDate.
Item {
    id: root
    property date firstDate: new Date()
    property date initialDate: new Date()
    property date lastDate: new Date()
    signal done(var result)
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 44
    readonly property int dayMs: 86400000
    function dayOffset(d) { return Math.round((new Date(d.getFullYear(), d.getMonth(), d.getDate()) - new Date(firstDate.getFullYear(), firstDate.getMonth(), firstDate.getDate())) / dayMs) }
    function dateAt(offset) { return new Date(firstDate.getFullYear(), firstDate.getMonth(), firstDate.getDate() + offset) }

    ColumnLayout {
        id: column
        x: 22
        y: 22
        width: root.width - 44
        spacing: 14
        Label { text: "Pick a date"; color: Theme.text; font.pixelSize: 18; font.weight: Font.ExtraBold }
        SpinBox {
            id: offset
            objectName: "dateOffset"
            Layout.fillWidth: true
            focus: true
            editable: false
            from: 0
            to: Math.max(0, root.dayOffset(root.lastDate))
            value: Math.max(0, Math.min(to, root.dayOffset(root.initialDate)))
            textFromValue: (v) => root.dateAt(v).toDateString()
            Accessible.name: "Date"
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button { text: "Cancel"; flat: true; onClicked: root.done(undefined) }
            Button { objectName: "dateOk"; text: "OK"; highlighted: true; onClicked: root.done(root.dateAt(offset.value)) }
        }
    }
}
