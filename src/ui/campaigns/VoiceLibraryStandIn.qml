import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// Stand-in until the shared sheet lands: says so and closes with nothing.
Item {
    id: root
    property string source
    signal done(var result)
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 36
    ColumnLayout {
        id: column
        x: 20
        y: 12
        width: root.width - 40
        spacing: 12
        VoiceSheetHead { title: "Text-to-Speech library" }
        Label { Layout.fillWidth: true; text: "Not available yet."; color: Theme.onSurfaceVariant; wrapMode: Text.Wrap }
        GradientButton { Layout.fillWidth: true; label: "Close"; focus: true; onClicked: root.done(undefined) }
    }
}
