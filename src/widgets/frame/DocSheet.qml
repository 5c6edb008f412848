import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// A document in a bottom sheet: opens at 70 % of the window's height, its handle drags it
// between 50 % and 92 %, and a drag down past the lower bound closes it.
SheetContent {
    id: root
    property string title
    property string text

    readonly property real windowHeight: Window.height > 0 ? Window.height : 800
    readonly property alias fraction: drag.fraction
    maxHeightRatio: drag.maximum
    implicitWidth: 640
    implicitHeight: windowHeight * fraction
    dragOffset: drag.pull
    Accessible.name: title

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: 24
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: Theme.line
            }
            SheetDrag {
                id: drag
                target: parent
                fraction: 0.7
                minimum: 0.5
                maximum: 0.92
                onCloseRequested: root.done(undefined)
            }
            HoverHandler { cursorShape: Qt.SizeVerCursor }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
            Label {
                Layout.fillWidth: true
                text: root.title
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.ExtraBold
            }
            AbstractButton {
                id: closeButton
                objectName: "docClose"
                implicitWidth: 40
                implicitHeight: 40
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Close"
                onClicked: root.done(undefined)
                background: Rectangle {
                    radius: 20
                    color: closeButton.hovered ? Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.06) : "transparent"
                    FocusRing { visible: closeButton.visualFocus; radius: 22; gap: 0 }
                }
                contentItem: Item { Icon { anchors.centerIn: parent; name: "close"; size: 22; color: Theme.text } }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            Label {
                width: parent ? parent.width : 600
                padding: 20
                text: root.text
                wrapMode: Text.Wrap
                color: Theme.text
                lineHeight: 1.25
                font.family: Theme.fontFamily
                font.pixelSize: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
