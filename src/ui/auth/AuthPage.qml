import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The sign-in page layout: a centred column at most 460 wide that scrolls, opening with the logo,
// a title and a subtitle; it fades in and slides up once when first shown. It is a focus scope:
// when the page stack gives the settled page the focus, it goes on to the field marked `focus`.
FocusScope {
    id: page
    property string title: ""
    property string subtitle: ""
    property real titleSize: 30
    property real titleSpacing: -0.6
    property real topPadding: 24
    property int entranceMs: 450
    default property alias content: form.data

    PageBackground {
        anchors.fill: parent
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + page.topPadding + 24)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(460, flick.width - 48)
            x: (flick.width - width) / 2
            y: Math.max(page.topPadding, (flick.contentHeight - implicitHeight) / 2)
            spacing: 0
            opacity: 0
            transform: Translate { id: slide; y: column.implicitHeight * 0.05 }

            AuthLogo {
                Layout.alignment: Qt.AlignHCenter
                size: 46
            }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: 18
                visible: page.title !== ""
                text: page.title
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.text
                font.pixelSize: page.titleSize
                font.weight: Font.ExtraBold
                font.letterSpacing: page.titleSpacing
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 26
                visible: page.subtitle !== ""
                text: page.subtitle
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.slate
                font.pixelSize: 15
            }
            ColumnLayout {
                id: form
                Layout.fillWidth: true
                spacing: 0
            }
        }
    }

    ParallelAnimation {
        running: true
        NumberAnimation { target: column; property: "opacity"; from: 0; to: 1; duration: page.entranceMs; easing.type: Easing.OutCubic }
        NumberAnimation { target: slide; property: "y"; from: column.implicitHeight * 0.05; to: 0; duration: page.entranceMs; easing.type: Easing.OutCubic }
    }
}
