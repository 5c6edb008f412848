import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The address book: the summary, the search row with filters and the "More" menu, the tabs,
// the rows (or the groups by tag), the import banner and the pulsing add button. The page
// scrolls as one; the rows inside it are made only where they show, so long books stay quick.
Item {
    id: root
    objectName: "contactsScreen"
    implicitWidth: 1000
    implicitHeight: 760

    // Narrow rows (ContactRow.compact) take a third line.
    readonly property int rowHeight: rows.width < 420 ? 78 : 68
    readonly property color indigo: Theme.indigo
    readonly property color slate: Theme.slate

    ContactsScreenState { id: book }

    // The search takes the keyboard once the first load has ended.
    property bool focusedOnce: false
    Connections {
        target: book
        function onLoadingChanged() {
            if (book.loading || root.focusedOnce)
                return
            root.focusedOnce = true
            Qt.callLater(() => { if (!book.loadFailed) searchField.forceActiveFocus() })
        }
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        context: Qt.WindowShortcut
        onActivated: book.reload()
    }

    component MoreItem: MenuItem {
        id: mi
        property int value
        property string glyph
        property color tint: Theme.indigo
        property string subtitle
        implicitHeight: 54
        Accessible.name: text + ". " + subtitle
        contentItem: RowLayout {
            spacing: 12
            Rectangle {
                implicitWidth: 34
                implicitHeight: 34
                radius: 10
                color: Qt.rgba(mi.tint.r, mi.tint.g, mi.tint.b, 0.14)
                Icon { anchors.centerIn: parent; name: mi.glyph; size: 18; color: mi.tint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Label {
                    text: mi.text
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
                Label {
                    text: mi.subtitle
                    color: Theme.slate
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }

    component IconAction: AbstractButton {
        id: ia
        property string glyph
        property color tint: Theme.slate
        property string label
        implicitWidth: 38
        implicitHeight: 38
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: label
        ToolTip.visible: hovered && label !== ""
        ToolTip.text: label
        ToolTip.delay: 500
        background: Rectangle {
            radius: 10
            color: ia.down ? Theme.line : (ia.hovered ? Theme.inputFill : "transparent")
            FocusRing { visible: ia.visualFocus; radius: 12 }
        }
        contentItem: Item {
            Icon { anchors.centerIn: parent; name: ia.glyph; size: 22; color: ia.tint }
        }
    }

    AppShell {
        id: shell
        anchors.fill: parent
        selected: 3
        header: StickyHeader {
            greeting: true
            showUpgrade: true
        }

        Item {
            anchors.fill: parent

            BusyIndicator {
                objectName: "contactsLoading"
                anchors.centerIn: parent
                visible: book.loading
                running: visible
                Accessible.name: "Loading contacts"
            }

            // A failed load says so and offers another try: an empty book would invite a re-import.
            ColumnLayout {
                objectName: "contactsLoadError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 380)
                visible: !book.loading && book.loadFailed
                spacing: 10
                IconChip {
                    Layout.alignment: Qt.AlignHCenter
                    icon: "error_outline"
                    color: Theme.rose
                    soft: true
                    size: 56
                    radius: 18
                    iconSize: 28
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Could not load contacts"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Your address book is safe on the server. Check your connection and try again."
                    color: root.slate
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                GradientButton {
                    id: retry
                    objectName: "retryButton"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 6
                    label: "Try again"
                    icon: "refresh"
                    onClicked: book.reload()
                }
            }

            Flickable {
                id: flick
                objectName: "contactsPage"
                anchors.fill: parent
                visible: !book.loading && !book.loadFailed
                clip: true
                // A picture of its own: the add button's pulse then costs a copy, not a redraw.
                layer.enabled: true
                contentWidth: width
                contentHeight: content.implicitHeight + 110
                boundsBehavior: Flickable.DragOverBounds
                readonly property real pullThreshold: 72
                onDragEnded: if (contentY < -pullThreshold) book.reload()
                ScrollBar.vertical: ScrollBar {}

                // Keeps a row in view when the keyboard moves to it.
                function reveal(top, bottom) {
                    if (top < contentY + 8)
                        contentY = Math.max(0, top - 8)
                    else if (bottom > contentY + height - 90)
                        contentY = Math.min(contentHeight - height, bottom - height + 90)
                }

                ColumnLayout {
                    id: content
                    x: Math.max(16, (flick.width - width) / 2)
                    y: 16
                    width: Math.min(flick.width - 32, 1080)
                    spacing: 16

                    // Summary card.
                    Item {
                        id: summary
                        objectName: "summaryCard"
                        Layout.fillWidth: true
                        implicitHeight: summaryColumn.implicitHeight + 40
                        opacity: 0
                        transform: Translate { id: summaryShift; y: 18 }
                        ParallelAnimation {
                            running: true
                            NumberAnimation { target: summary; property: "opacity"; to: 1; duration: 300; easing.type: Easing.OutCubic }
                            NumberAnimation { target: summaryShift; property: "y"; to: 0; duration: 300; easing.type: Easing.OutCubic }
                        }
                        SoftShadow {
                            anchors.fill: summaryFill
                            anchors.margins: -extent
                            radius: 24
                            blur: 24
                            offsetY: 10
                            color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.35)
                        }
                        GradientBox {
                            id: summaryFill
                            anchors.fill: parent
                            radius: 24
                            colors: Theme.brandColors
                        }
                        ColumnLayout {
                            id: summaryColumn
                            x: 20
                            y: 20
                            width: parent.width - 40
                            spacing: 10
                            RowLayout {
                                spacing: 10
                                Icon { name: "insights"; size: 22; color: "white" }
                                Label {
                                    text: "Contacts Summary"
                                    color: "white"
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 17
                                    font.weight: Font.ExtraBold
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                            }
                            // Four lines whatever the book: a new book changes their texts, not the items.
                            Repeater {
                                model: 4
                                RowLayout {
                                    required property int index
                                    readonly property var modelData: book.summary[index]
                                    Layout.fillWidth: true
                                    spacing: 10
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: modelData.label + ": " + modelData.value
                                    Icon { name: modelData.icon; size: 18; color: "white" }
                                    Label {
                                        Layout.fillWidth: true
                                        text: modelData.label
                                        color: Qt.rgba(1, 1, 1, 0.92)
                                        elide: Text.ElideRight
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 14
                                        font.weight: Font.Medium
                                    }
                                    Label {
                                        text: modelData.value
                                        color: "white"
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 15
                                        font.weight: Font.Bold
                                    }
                                }
                            }
                        }
                    }

                    // Search row.
                    SectionCard {
                        id: searchCard
                        Layout.fillWidth: true
                        implicitHeight: 50
                        padding: 0
                        RowLayout {
                            width: parent.width
                            height: parent.height
                            spacing: 4
                            Icon {
                                Layout.leftMargin: 14
                                name: "search"
                                size: 22
                                color: root.slate
                            }
                            TextField {
                                id: searchField
                                objectName: "contactsSearch"
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                placeholderText: "Search contacts…"
                                text: book.search
                                background: null
                                leftPadding: 6
                                topPadding: 0
                                bottomPadding: 0
                                verticalAlignment: TextInput.AlignVCenter
                                selectByMouse: true
                                cursorDelegate: TextCursor {}
                                color: Theme.text
                                placeholderTextColor: root.slate
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                Accessible.name: "Search contacts"
                                onTextEdited: book.search = text
                                Keys.onDownPressed: rows.moveTo(rows.currentIndex)
                            }
                            IconAction {
                                objectName: "clearSearch"
                                visible: book.search.length > 0
                                glyph: "close"
                                label: "Clear search"
                                onClicked: { book.search = ""; searchField.forceActiveFocus() }
                            }
                            Rectangle {
                                Layout.preferredWidth: 1
                                Layout.preferredHeight: 26
                                color: Theme.line
                            }
                            IconAction {
                                objectName: "filtersButton"
                                glyph: "tune"
                                label: "Filters"
                                tint: book.filtersActive ? root.indigo : root.slate
                                onClicked: book.showFilters()
                            }
                            IconAction {
                                id: moreButton
                                objectName: "moreButton"
                                Layout.rightMargin: 6
                                glyph: "more_vert"
                                label: "More"
                                Accessible.role: Accessible.ButtonMenu
                                onClicked: moreMenu.popup(moreButton, moreButton.width - moreMenu.width, moreButton.height)
                                Menu {
                                    id: moreMenu
                                    objectName: "moreMenu"
                                    width: 300
                                    MoreItem { text: "Import from phone book"; subtitle: "Open your device contacts"; value: ContactsScreenState.ImportFromPhone; onTriggered: book.menu(value); glyph: "contact_phone"; tint: Theme.indigo }
                                    MoreItem { text: "Import CSV"; subtitle: "Paste a contact list"; value: ContactsScreenState.ImportCsv; onTriggered: book.menu(value); glyph: "upload"; tint: Theme.green }
                                    MenuSeparator {}
                                    MoreItem { text: "Create group"; subtitle: "Organize your contacts"; value: ContactsScreenState.CreateGroup; onTriggered: book.menu(value); glyph: "group_add"; tint: Theme.violet }
                                    MoreItem { text: "Merge duplicates"; subtitle: "Clean up your list"; value: ContactsScreenState.MergeDuplicates; onTriggered: book.menu(value); glyph: "merge_type"; tint: Theme.amber }
                                }
                            }
                        }
                    }

                    // List card: the tabs, then the rows or the groups.
                    Item {
                        id: listCard
                        Layout.fillWidth: true
                        implicitHeight: tabRow.height + 1 + rowsArea.height + 12
                        readonly property real pageTop: content.y + y

                        // The card's shadow covers only the part near the screen, in steps of 256 px:
                        // a card as tall as 100,000 rows cannot have one blurred image.
                        SoftShadow {
                            readonly property real from: Math.max(0, Math.floor((flick.contentY - listCard.pageTop - 128) / 256) * 256)
                            readonly property real to: Math.max(from, Math.min(listCard.height,
                                                                               Math.ceil((flick.contentY + flick.height - listCard.pageTop + 128) / 256) * 256))
                            visible: to - from > 1
                            x: -extent
                            y: from - extent
                            width: listCard.width + 2 * extent
                            height: to - from + 2 * extent
                            radius: Theme.cardRadius
                            blur: 30
                            offsetY: 12
                            color: Theme.softShadow
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: Theme.cardRadius
                            color: Theme.card
                        }

                        Row {
                            id: tabRow
                            width: parent.width
                            height: 64
                            // The four tabs stay when a new book comes; only their counts change.
                            Repeater {
                                model: 4
                                AbstractButton {
                                    id: tab
                                    required property int index
                                    readonly property var modelData: book.tabs[index]
                                    readonly property bool selected: book.tabIndex === index
                                    objectName: "tab" + modelData.label
                                    width: tabRow.width / 4
                                    height: tabRow.height
                                    focusPolicy: Qt.StrongFocus
                                    Accessible.role: Accessible.PageTab
                                    Accessible.name: modelData.label + ", " + modelData.count
                                    Accessible.checked: selected
                                    Keys.onRightPressed: if (index < 3) book.tabIndex = index + 1
                                    Keys.onLeftPressed: if (index > 0) book.tabIndex = index - 1
                                    onClicked: book.tabIndex = index
                                    background: Item {
                                        FocusRing { visible: tab.visualFocus; anchors.margins: 4; radius: 12 }
                                    }
                                    contentItem: Item {
                                        Column {
                                            anchors.centerIn: parent
                                            spacing: 2
                                            Label {
                                                anchors.horizontalCenter: parent.horizontalCenter
                                                text: tab.modelData.label
                                                color: tab.selected ? root.indigo : root.slate
                                                font.family: Theme.fontFamily
                                                font.pixelSize: 14
                                                font.weight: tab.selected ? Font.Bold : Font.Medium
                                            }
                                            Label {
                                                anchors.horizontalCenter: parent.horizontalCenter
                                                text: tab.modelData.count
                                                color: tab.selected ? root.indigo : root.slate
                                                font.family: Theme.fontFamily
                                                font.pixelSize: 13
                                                font.weight: tab.selected ? Font.Bold : Font.Normal
                                            }
                                        }
                                        GradientBox {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            anchors.bottom: parent.bottom
                                            height: 3
                                            radius: 1.5
                                            colors: Theme.brandColors
                                            width: tab.selected ? 34 : 0
                                            visible: width > 0
                                            Behavior on width { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                                        }
                                    }
                                }
                            }
                        }
                        Rectangle {
                            id: tabLine
                            y: tabRow.height
                            width: parent.width
                            height: 1
                            color: Theme.line
                        }

                        // Where the rows go: as tall as all of them; the list inside covers only
                        // the part the page shows, so only those rows exist.
                        Item {
                            id: rowsArea
                            x: 16
                            y: tabLine.y + 1
                            width: parent.width - 32
                            height: book.listEmpty ? emptyView.implicitHeight + 40 : rows.count * root.rowHeight
                            readonly property real topInPage: content.y + listCard.y + y

                            ColumnLayout {
                                id: emptyView
                                objectName: "contactsEmpty"
                                visible: book.listEmpty
                                anchors.centerIn: parent
                                width: parent.width
                                spacing: 8
                                IconChip {
                                    Layout.alignment: Qt.AlignHCenter
                                    icon: "contacts"
                                    soft: true
                                    size: 56
                                    radius: 18
                                    iconSize: 28
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: "No contacts found"
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 16
                                    font.weight: Font.Bold
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: "Add a contact or import to get started."
                                    color: root.slate
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                }
                            }

                            ListView {
                                id: rows
                                objectName: "contactsRows"
                                visible: !book.listEmpty
                                width: parent.width
                                // Covers only the rows the page shows: below the fold none are made, so a
                                // new book costs the few rows in sight.
                                readonly property real windowTop: Math.max(0, Math.min(flick.contentY - rowsArea.topInPage, rowsArea.height))
                                readonly property real windowBottom: Math.max(windowTop, Math.min(rowsArea.height, flick.contentY + flick.height - rowsArea.topInPage))
                                y: windowTop
                                height: windowBottom - windowTop
                                interactive: false
                                model: book.rows
                                // Rows beyond the window are not made ahead: a new book then costs only the
                                // rows in sight, and scrolling reuses the rows that leave.
                                cacheBuffer: 0
                                highlightFollowsCurrentItem: false
                                keyNavigationEnabled: false
                                reuseItems: true
                                Accessible.role: Accessible.List
                                Accessible.name: book.groupsView ? "Contact groups" : "Contacts"
                                property double resetAt: 0
                                // Bumped whenever the rows are worked out again: the rows shown fade in anew.
                                property int fadeEpoch: 0

                                function follow() {
                                    if (Math.abs(contentY - (originY + windowTop)) > 0.5)
                                        contentY = originY + windowTop
                                }
                                onWindowTopChanged: follow()
                                onContentYChanged: follow()
                                onOriginYChanged: follow()
                                onCountChanged: follow()
                                Connections {
                                    target: book.rows
                                    function onReplaced() {
                                        rows.resetAt = Date.now()
                                        rows.fadeEpoch++
                                        Qt.callLater(rows.restart)
                                    }
                                }

                                // After the rows changed: the first one is current again.
                                function restart() {
                                    currentIndex = count > 0 ? 0 : -1
                                    follow()
                                }
                                function moveTo(i) {
                                    if (count === 0)
                                        return
                                    currentIndex = Math.max(0, Math.min(count - 1, i))
                                    const top = rowsArea.topInPage + currentIndex * root.rowHeight
                                    flick.reveal(top, top + root.rowHeight)
                                    // The row is made once it is in view; the keyboard goes with it.
                                    Qt.callLater(() => { if (rows.currentItem) rows.currentItem.forceActiveFocus(Qt.TabFocusReason) })
                                }
                                Keys.onDownPressed: moveTo(currentIndex + 1)
                                Keys.onUpPressed: {
                                    if (currentIndex <= 0)
                                        searchField.forceActiveFocus()
                                    else
                                        moveTo(currentIndex - 1)
                                }
                                Keys.onPressed: (event) => {
                                    const page = Math.max(1, Math.floor(flick.height / root.rowHeight) - 1)
                                    if (event.key === Qt.Key_PageDown) { moveTo(currentIndex + page); event.accepted = true }
                                    else if (event.key === Qt.Key_PageUp) { moveTo(currentIndex - page); event.accepted = true }
                                    else if (event.key === Qt.Key_Home) { moveTo(0); event.accepted = true }
                                    else if (event.key === Qt.Key_End) { moveTo(count - 1); event.accepted = true }
                                }

                                delegate: ContactRow {
                                    id: entry
                                    required property int index
                                    required property var model
                                    rowIndex: index
                                    kind: model.kind
                                    name: model.name
                                    phone: model.phone
                                    favorite: model.favorite
                                    consentColor: Theme.tone(model.consentTone)
                                    sourceLabel: model.sourceLabel
                                    sourceColor: Theme.tone(model.sourceTone)
                                    divider: model.divider
                                    hasId: model.hasId
                                    tag: model.tag
                                    tagColor: Theme.tone(model.tagTone)
                                    countText: model.countText
                                    width: ListView.view ? ListView.view.width : 0
                                    height: root.rowHeight
                                    current: ListView.isCurrentItem
                                    onMenuRequested: (anchor) => rowMenu.openFor(index, favorite, anchor)
                                    onCallTapped: book.call(index)
                                    onMessageTapped: book.message(index)
                                    readonly property int epoch: rows.fadeEpoch
                                    onEpochChanged: appear()
                                    ListView.onReused: appear()
                                    Component.onCompleted: appear()
                                    // Rows made right after the list changed fade in one after another.
                                    function appear() {
                                        if (Date.now() - rows.resetAt < 400) {
                                            const position = Math.max(0, Math.round((y - rows.contentY) / root.rowHeight))
                                            fade(18 * Math.min(position, 30))
                                        }
                                    }
                                }
                            }
                        }
                    }

                    // The rows' one "more" menu, opened at the row's button.
                    Menu {
                        id: rowMenu
                        objectName: "rowMenu"
                        property int rowIndex: -1
                        property bool favorite: false
                        function openFor(index, favorite, anchor) {
                            rowIndex = index
                            rowMenu.favorite = favorite
                            popup(anchor, 0, anchor.height)
                        }
                        component RowMenuItem: MenuItem {
                            id: mi
                            property int value
                            property string glyph
                            property color tint: Theme.darkSlate
                            Accessible.name: text
                            icon.name: ""
                            onTriggered: book.rowAction(rowMenu.rowIndex, value)
                            contentItem: RowLayout {
                                spacing: 12
                                Icon { name: mi.glyph; size: 20; color: mi.tint }
                                Label {
                                    Layout.fillWidth: true
                                    text: mi.text
                                    color: mi.tint
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                        RowMenuItem { text: "Edit"; value: ContactsScreenState.EditContact; glyph: "edit" }
                        RowMenuItem {
                            text: rowMenu.favorite ? "Unfavorite" : "Favorite"
                            value: ContactsScreenState.ToggleFavorite
                            glyph: rowMenu.favorite ? "star_outline" : "star"
                        }
                        RowMenuItem { text: "Delete"; value: ContactsScreenState.DeleteContact; glyph: "delete"; tint: Theme.rose }
                    }

                    // Import banner.
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: bannerRow.implicitHeight + 36
                        Rectangle {
                            anchors.fill: parent
                            radius: Theme.cardRadius
                            color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, Theme.dark ? 0.16 : 0.08)
                            border.width: 1
                            border.color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.22)
                        }
                        RowLayout {
                            id: bannerRow
                            x: 18
                            y: 18
                            width: parent.width - 36
                            spacing: 14
                            IconChip {
                                icon: "smartphone"
                                size: 48
                                radius: 14
                                iconSize: 24
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 3
                                Label {
                                    Layout.fillWidth: true
                                    text: "Import contacts from your phone"
                                    wrapMode: Text.Wrap
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.weight: Font.Bold
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: "Quickly add your saved contacts to Orvinta."
                                    wrapMode: Text.Wrap
                                    color: root.slate
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                }
                            }
                            GradientButton {
                                objectName: "importNow"
                                implicitWidth: 150
                                implicitHeight: 44
                                label: "Import Now"
                                onClicked: book.menu(ContactsScreenState.ImportFromPhone)
                            }
                        }
                    }

                    PromoBanner {
                        Layout.fillWidth: true
                    }
                }
            }

            // The add button: pulses for as long as it is shown.
            AbstractButton {
                id: fab
                objectName: "addContact"
                visible: flick.visible
                width: 58
                height: 58
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 18
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: "Add contact"
                ToolTip.visible: hovered
                ToolTip.text: "Add contact"
                ToolTip.delay: 500
                onClicked: book.openAdd()
                // 1.0 to 1.05 and back, 1.4 s each way (ease-in-out), in half-pixel steps of the edge.
                LoopClock { id: pulse; duration: 1400; running: fab.visible }
                scale: 1 + Math.round(0.05 * Kit.easeInOutQuad(pulse.position) * width * 2) / (width * 2)
                background: Item {
                    SoftShadow {
                        anchors.fill: fabFill
                        anchors.margins: -extent
                        radius: 29
                        blur: 22
                        offsetY: 8
                        color: Qt.rgba(Theme.indigo.r, Theme.indigo.g, Theme.indigo.b, 0.45)
                    }
                    GradientBox {
                        id: fabFill
                        anchors.fill: parent
                        radius: 29
                        colors: Theme.brandColors
                    }
                    FocusRing { visible: fab.visualFocus; radius: 32 }
                }
                contentItem: Item {
                    Icon { anchors.centerIn: parent; name: "person_add"; size: 26; color: "white" }
                }
            }
        }
    }
}
