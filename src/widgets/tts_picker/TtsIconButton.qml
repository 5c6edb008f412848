import QtQuick
import QtQuick.Controls
import Orvinta

// "Insert saved": opens the saved-message library and emits picked(message) with the chosen
// TtsMessage; a dismissal emits nothing. The host writes the text in with
// TtsCatalogue.insertPicked(field, message, separator).
AbstractButton {
    id: root
    property string label: "Insert saved"
    property int sheetId: 0
    signal picked(var message)

    focusPolicy: Qt.StrongFocus
    padding: 8
    text: label
    Accessible.name: label

    onClicked: {
        if (sheetId === 0)
            sheetId = Sheets.open(Sheets.Sheet.TtsLibrary, {})
    }
    Connections {
        target: Sheets
        function onFinished(id, result) {
            if (id !== root.sheetId)
                return
            root.sheetId = 0
            if (result !== undefined && result !== null)
                root.picked(result)
        }
    }

    background: Rectangle {
        radius: 10
        color: root.down || root.hovered ? Qt.rgba(Theme.violet.r, Theme.violet.g, Theme.violet.b, 0.08) : "transparent"
        FocusRing { visible: root.visualFocus; radius: 12 }
    }
    contentItem: Row {
        spacing: 6
        Icon { anchors.verticalCenter: parent.verticalCenter; name: "record_voice_over"; size: 18; color: Theme.violet }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            color: Theme.violet
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
        }
    }
}
