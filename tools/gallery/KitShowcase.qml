import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// Every kit component with sample values, for the gallery.
Rectangle {
    color: Theme.pageBackground
    Flickable {
        anchors.fill: parent
        contentHeight: grid.implicitHeight + 48
        GridLayout {
            id: grid
            x: 24
            y: 24
            width: parent.width - 48
            columns: width >= 900 ? 2 : 1
            columnSpacing: 24
            rowSpacing: 20

            SectionCard {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                ColumnLayout {
                    width: parent.width
                    spacing: 14
                    SectionHeader { Layout.fillWidth: true; title: "Section header"; icon: "campaign" }
                    RowLayout {
                        spacing: 12
                        IconChip { icon: "sms" }
                        IconChip { icon: "sms"; color: Theme.green }
                        IconChip { icon: "alternate_email"; soft: true; color: Theme.cyan }
                        Avatar { name: "ada obi"; size: 44 }
                        Avatar { name: "   "; size: 44 }
                        Avatar { name: "Grace Mary Hopper"; size: 44 }
                        SquareIconButton {}
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        PillTag { label: "Delivered"; color: Theme.green; icon: "check_circle" }
                        PillTag { label: "Queued"; color: Theme.amber }
                        RecipientChip { label: "+2348012345678" }
                        RecipientChip { label: "Grace Hopper" }
                    }
                    StatusBanner { Layout.fillWidth: true; ok: true; message: "Sent to 24 recipients." }
                    StatusBanner { Layout.fillWidth: true; ok: false; message: "Your plan does not include this feature yet. Upgrade to send to more than 50 recipients at once." }
                }
            }
            SectionCard {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                ColumnLayout {
                    width: parent.width
                    spacing: 16
                    AppTextField { Layout.fillWidth: true; label: "Campaign name"; icon: "campaign" }
                    AppTextField { Layout.fillWidth: true; label: "Sender"; icon: "contacts"; text: "Orvinta Ltd" }
                    AppTextField { Layout.fillWidth: true; label: "Message"; icon: "sms"; maxLines: 4 }
                    GradientButton { Layout.fillWidth: true; label: "Send now"; icon: "sms" }
                    GradientButton { Layout.fillWidth: true; label: "Sending"; loading: true }
                    GradientButton { Layout.fillWidth: true; label: "Disabled"; enabled: false }
                }
            }
            SectionCard {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 18
                    AuthLogo { Layout.alignment: Qt.AlignHCenter }
                    BrandMark {}
                }
            }
            PromoBanner { Layout.fillWidth: true; Layout.alignment: Qt.AlignTop }
        }
    }
}
