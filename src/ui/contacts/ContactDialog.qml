import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// The add and edit dialog. `form` holds the values and saves them; the dialog closes with
// true after a save, with "import" for the phone-book import, or without a result.
SheetContent {
    id: root
    property QtObject form: null
    readonly property bool editing: form ? form.editing : false
    readonly property bool saving: form ? form.saving : false

    implicitWidth: 380
    // The dialog frame is this wide, less where the window is narrower.
    dialogWidth: 380
    implicitHeight: head.implicitHeight + scroller.contentHeight + footer.implicitHeight + 72
    Accessible.role: Accessible.Dialog
    Accessible.name: head.title

    Connections {
        target: root.form
        function onCloseRequested(result) { root.done(result) }
    }

    function save() { if (form && !form.saving) form.save() }

    DialogTitle {
        id: head
        x: 20
        y: 20
        width: parent.width - 40
        icon: "person_add"
        title: root.editing ? "Edit Contact" : "Add Contact"
        subtitle: root.editing ? "Update this contact's details" : "Create a new contact manually"
        onCloseTapped: root.done(undefined)
    }

    Flickable {
        id: scroller
        x: 20
        y: head.y + head.height + 16
        width: parent.width - 40
        height: root.height - y - footer.height - 36
        contentHeight: fields.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: fields
            width: scroller.width
            spacing: 10

            SheetField {
                objectName: "nameField"
                Layout.fillWidth: true
                focus: true
                label: "Full Name"
                required: true
                hint: "Enter full name"
                icon: "person"
                text: root.form ? root.form.name : ""
                onEdited: (t) => { if (root.form) root.form.name = t }
                onSubmitted: root.save()
            }
            SheetField {
                objectName: "phoneField"
                Layout.fillWidth: true
                label: "Phone Number"
                required: true
                hint: "Enter phone number"
                icon: "phone"
                readOnly: root.editing
                inputHints: Qt.ImhDialableCharactersOnly
                text: root.form ? root.form.phone : ""
                onEdited: (t) => { if (root.form) root.form.phone = t }
                onSubmitted: root.save()
            }
            SheetField {
                objectName: "emailField"
                Layout.fillWidth: true
                label: "Email Address"
                hint: "Enter email address"
                icon: "email"
                inputHints: Qt.ImhEmailCharactersOnly
                text: root.form ? root.form.email : ""
                onEdited: (t) => { if (root.form) root.form.email = t }
                onSubmitted: root.save()
            }
            SheetField {
                objectName: "companyField"
                Layout.fillWidth: true
                label: "Company"
                hint: "Enter company name"
                icon: "business"
                text: root.form ? root.form.company : ""
                onEdited: (t) => { if (root.form) root.form.company = t }
                onSubmitted: root.save()
            }

            // The group field: shows the chosen group; a tap opens the tag chooser.
            AbstractButton {
                id: groupField
                objectName: "groupField"
                Layout.fillWidth: true
                implicitHeight: groupColumn.implicitHeight + 24
                focusPolicy: Qt.StrongFocus
                readonly property string chosen: root.form ? root.form.group : ""
                Accessible.role: Accessible.Button
                Accessible.name: "Contact Group: " + (chosen !== "" ? chosen : "Select a group")
                onClicked: if (root.form) root.form.pickGroup()
                background: Rectangle {
                    radius: 14
                    color: Theme.inputFill
                    border.width: groupField.visualFocus ? 1.5 : 1
                    border.color: groupField.visualFocus ? Theme.indigo : Theme.line
                }
                contentItem: Item {
                    ColumnLayout {
                        id: groupColumn
                        x: 14
                        y: 12
                        width: parent.width - 28
                        spacing: 6
                        RowLayout {
                            spacing: 8
                            Icon { name: "label"; size: 18; color: Theme.slate }
                            Label {
                                text: "Contact Group"
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: Font.Bold
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                text: groupField.chosen !== "" ? groupField.chosen : "Select a group"
                                elide: Text.ElideRight
                                color: groupField.chosen !== "" ? Theme.text : Theme.hint
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                            }
                            Icon { name: "arrow_drop_down"; size: 22; color: Theme.slate }
                        }
                    }
                }
            }

            SheetField {
                objectName: "notesField"
                Layout.fillWidth: true
                label: "Notes"
                hint: "Add notes about this contact"
                icon: "notes"
                multiLine: true
                text: root.form ? root.form.notes : ""
                onEdited: (t) => { if (root.form) root.form.notes = t }
            }
        }
    }

    RowLayout {
        id: footer
        x: 20
        y: root.height - height - 20
        width: parent.width - 40
        spacing: 10
        OutlineButton {
            objectName: "dialogImport"
            visible: !root.editing
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: "Import"
            glyph: "phone"
            enabled: !root.saving
            onClicked: root.done("import")
        }
        GradientButton {
            objectName: "saveContact"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            label: root.editing ? "Save Changes" : "Save Contact"
            icon: "check"
            loading: root.saving
            onClicked: root.save()
        }
    }
}
