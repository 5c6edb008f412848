import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The top bar of every framed screen: a back control on a pushed page, the avatar (opens the
// profile drawer), the greeting or the title and subtitle, the screen's `actions`, "Add-ons", the
// bell and, when allowed, "Upgrade".
//   StickyHeader { title: "Reminders"; subtitle: "..."; HeaderIconButton { icon.name: "add"; onTap: ... } }
Item {
    id: root
    property string title: ""
    property string subtitle: ""
    property bool greeting: false
    property bool showUpgrade: false
    // Views shown before the "Add-ons" pill.
    default property alias actions: actionRow.data
    // The frame that holds this header (AppShell hands itself over); its profile drawer opens
    // from the avatar. Without one, the nearest enclosing frame is used.
    property var shell: null

    implicitWidth: 360
    implicitHeight: 72
    z: 2
    // On a narrow window the pills keep only their icon, so the greeting or title still reads.
    readonly property bool compact: width < 600

    // A pill: an icon and a label on a tint (Add-ons) or on the brand gradient (Upgrade).
    component Pill: AbstractButton {
        id: pill
        signal tap()
        property string glyph
        property string label
        property color tint: Theme.magenta
        property bool onGradient: false

        implicitHeight: 36
        implicitWidth: root.compact ? 36 : row.implicitWidth + 24
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: label
        onClicked: tap()

        background: Item {
            Rectangle {
                anchors.fill: parent
                visible: !pill.onGradient
                radius: height / 2
                color: Qt.rgba(pill.tint.r, pill.tint.g, pill.tint.b, pill.down ? 0.22 : 0.14)
            }
            GradientBox {
                anchors.fill: parent
                visible: pill.onGradient
                radius: height / 2
                colors: Theme.brandColors
                opacity: pill.down ? 0.85 : 1
            }
            FocusRing { visible: pill.visualFocus; radius: height / 2 }
        }
        contentItem: Item {
            Row {
                id: row
                anchors.centerIn: parent
                spacing: 6
                Icon { anchors.verticalCenter: parent.verticalCenter; name: pill.glyph; size: 18
                       color: pill.onGradient ? "white" : pill.tint }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.compact
                    text: pill.label
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: pill.onGradient ? "white" : pill.tint
                }
            }
        }
    }

    HeaderState { id: state; showUpgrade: root.showUpgrade }

    function openProfileDrawer() {
        if (shell && typeof shell.openProfileDrawer === "function") {
            shell.openProfileDrawer()
            return
        }
        for (let p = root.parent; p; p = p.parent) {
            if (typeof p.openProfileDrawer === "function") {
                p.openProfileDrawer()
                return
            }
        }
    }

    EdgeShadow {
        box: bar
        edge: Qt.BottomEdge
        blur: 18
        offsetY: 4
        color: Theme.softShadow
    }
    // The bar and what sits on it draw from a picture of their own once the screen has settled:
    // a frame of a loop elsewhere on the screen then copies them instead of drawing them again.
    LaterPicture { id: picture }
    Item {
        anchors.fill: parent
        layer.enabled: picture.ready && width > 0 && height > 0

        Rectangle {
            id: bar
            anchors.fill: parent
            color: Theme.surface
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 10

            HeaderIconButton {
                objectName: "headerBack"
                visible: root.shell !== null && root.shell.canGoBack === true
                icon.name: "arrow_back"
                icon.color: Theme.text
                accessibleName: "Back"
                onTap: root.shell.goBack()
            }

            AbstractButton {
                id: avatarButton
                objectName: "headerAvatar"
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                padding: 0
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: "Open profile"
                onClicked: root.openProfileDrawer()
                background: FocusRing { visible: avatarButton.visualFocus; radius: width / 2; anchors.margins: -2 }
                contentItem: Avatar {
                    name: state.displayName
                    url: state.avatarUrl
                    size: 44
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        objectName: "headerTitle"
                        Layout.fillWidth: true
                        // Whole pixels, as the layout hands them out: a fraction short would elide.
                        Layout.maximumWidth: root.greeting ? Math.ceil(implicitWidth) : Number.POSITIVE_INFINITY
                        text: root.greeting ? state.greetingText : root.title
                        Accessible.name: root.greeting ? state.greetingLine : text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 18
                        font.weight: Font.ExtraBold
                        color: Theme.text
                    }
                    // The waving hand stands in a text of its own: a colour emoji is decoded anew each
                    // time the text around it is laid out, and the name's text is, as the header settles.
                    Label {
                        objectName: "headerWave"
                        visible: root.greeting
                        // Named before the text is complete, so its first layout measures it too: the
                        // row asking for it afterwards would lay it out (and decode the emoji) again.
                        Layout.preferredWidth: implicitWidth
                        text: " \uD83D\uDC4B"
                        Accessible.ignored: true
                        font.pixelSize: 18
                        font.weight: Font.ExtraBold
                        color: Theme.text
                    }
                    Item { visible: root.greeting; Layout.fillWidth: true }
                }
                Label {
                    Layout.fillWidth: true
                    visible: root.greeting || root.subtitle !== ""
                    text: root.greeting ? state.timeGreeting : root.subtitle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    color: Theme.slate
                }
            }

            Row {
                id: actionRow
                spacing: 8
                Layout.alignment: Qt.AlignVCenter
            }

            Pill {
                objectName: "headerAddons"
                glyph: "extension"
                label: "Add-ons"
                tint: Theme.magenta
                onTap: state.openAddons()
            }

            HeaderIconButton {
                id: bell
                objectName: "headerBell"
                icon.name: "notifications_none"
                icon.color: Theme.text
                accessibleName: state.unread > 0 ? "Notifications, " + state.unread + " unread" : "Notifications"
                onTap: state.openNotifications()
                Rectangle {
                    objectName: "headerBadge"
                    visible: state.badge !== ""
                    x: parent.width - width / 2 - 6
                    y: -4
                    height: 18
                    width: Math.max(18, badgeText.implicitWidth + 8)
                    radius: 9
                    color: Theme.rose
                    border.width: 2
                    border.color: Theme.surface
                    Label {
                        id: badgeText
                        anchors.centerIn: parent
                        text: state.badge
                        color: "white"
                        font.pixelSize: 10
                        font.weight: Font.Bold
                    }
                }
            }

            Pill {
                objectName: "headerUpgrade"
                visible: state.upgradeVisible
                glyph: "workspace_premium"
                label: "Upgrade"
                onGradient: true
                onTap: state.openPlans()
            }
        }
    }
}
