import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// A framed page with sample content, for pictures of the frame and its drawers.
AppShell {
    id: page
    property int previewSelected: 0
    selected: previewSelected
    title: ["Home", "Wallet", "Plans", "Contacts"][previewSelected] || "Account & security"

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 20
            PromoBanner { Layout.fillWidth: true }
            SectionCard {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    SectionHeader { Layout.fillWidth: true; title: "Recent activity"; icon: "schedule" }
                    StatusBanner { Layout.fillWidth: true; ok: true; message: "Campaign queued for 128 recipients." }
                }
            }
        }
    }
}
