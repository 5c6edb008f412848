import QtQuick
import Orvinta

// The recipient chooser of the composers:
//   RecipientList { id: people }
//   RecipientPicker { recipients: people; onChanged: host.recount() }
// A phone bar (country, number, add, "More sources") over a two-column grid of chips.
Item {
    id: root
    property RecipientList recipients
    // Emitted after every add or remove (also a repeated number that appended nothing).
    signal changed()
    readonly property alias controller: picker

    implicitWidth: 520
    implicitHeight: view.implicitHeight

    RecipientPickerState {
        id: picker
        recipients: root.recipients
        onChanged: root.changed()
    }
    RecipientPickerView {
        id: view
        width: parent.width
        picker: picker
    }
}
