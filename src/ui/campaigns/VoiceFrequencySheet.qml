import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Call Frequency": One-time, Daily or Weekly, the current one ticked. Closes with the choice.
SheetContent {
    id: root
    Accessible.name: "Call Frequency"
    cornerRadius: 22
    objectName: "voiceFrequencySheet"
    property string current: "One-time"
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 36

    ColumnLayout {
        id: column
        x: 20
        y: 12
        width: root.width - 40
        spacing: 6
        VoiceSheetHead { title: "Call Frequency" }
        Repeater {
            model: [{ label: "One-time", icon: "looks_one" }, { label: "Daily", icon: "repeat" }, { label: "Weekly", icon: "repeat" }]
            VoiceSheetRow {
                required property var modelData
                required property int index
                objectName: "frequency" + modelData.label
                focus: modelData.label === root.current
                iconName: modelData.icon
                title: modelData.label
                trailing: modelData.label === root.current ? "check" : ""
                Accessible.checked: modelData.label === root.current
                onClicked: root.done(modelData.label)
            }
        }
    }
}
