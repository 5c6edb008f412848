import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvinta

// A centred line of a muted lead text and a link ("Don't have an account?  Sign Up").
RowLayout {
    id: line
    property string lead: ""
    property string link: ""
    property string linkName: ""
    signal activated()
    Layout.alignment: Qt.AlignHCenter
    Layout.topMargin: 18
    spacing: 0
    Label {
        text: line.lead
        color: Theme.slate
        font.pixelSize: 14
    }
    AuthLink {
        objectName: line.linkName
        text: line.link
        onClicked: line.activated()
    }
}
