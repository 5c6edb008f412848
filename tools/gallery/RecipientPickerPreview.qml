import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The recipient picker empty and with chips, on one page.
Rectangle {
    color: Theme.pageBackground
    RecipientList { id: none }
    RecipientList {
        id: some
        Component.onCompleted: {
            append("Ama Mensah", "+233241234567")
            append("", "+12025550123")
            append("émile Zola", "+33612345678")
            append("Kofi", "+233201112222")
            append("Dr. Abena Owusu-Ansah of the Clinic", "+233501234567")
        }
    }
    ColumnLayout {
        x: 24; y: 24
        width: Math.min(parent.width - 48, 720)
        spacing: 28
        SectionCard {
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                SectionHeader { Layout.fillWidth: true; title: "Select Recipient(s)"; icon: "groups" }
                RecipientPicker { Layout.fillWidth: true; recipients: none }
            }
        }
        SectionCard {
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                SectionHeader { Layout.fillWidth: true; title: "Select Recipient(s)"; icon: "groups" }
                RecipientPicker { Layout.fillWidth: true; recipients: some }
            }
        }
    }
}
