import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// "Choose a group": the contact groups in the order received. Closes with the chosen group.
Item {
    id: root
    objectName: "voiceGroupSheet"
    property var groups: []
    signal done(var result)
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 36

    ColumnLayout {
        id: column
        x: 20
        y: 12
        width: root.width - 40
        spacing: 6
        VoiceSheetHead { title: "Choose a group" }
        Repeater {
            model: root.groups
            VoiceSheetRow {
                required property var modelData
                required property int index
                focus: index === 0
                iconName: "sell"
                title: modelData.name !== undefined && modelData.name !== null ? String(modelData.name) : "Group"
                subtitle: (modelData.contacts_count !== undefined && modelData.contacts_count !== null ? modelData.contacts_count : 0) + " contacts"
                onClicked: root.done(modelData)
            }
        }
    }
}
