import QtQuick
import Orvinta

// The root of every sheet's and dialog's content: what the frame around it reads. Emitting
// done(result) closes the sheet with that result; the frame refuses content of any other type.
FocusScope {
    signal done(var result)

    // A tap outside (and Escape) closes the sheet without a result.
    property bool closeOnPressOutside: true
    // The share of the window the sheet may take; 0: the frame's own cap (90 %, dialogs 85 %).
    property real maxHeightRatio: 0
    // How far a drag has pulled the sheet below its resting place; the panel follows it.
    property real dragOffset: 0
    // A full-window view that says false keeps itself and the window open.
    property bool dismissible: true
    // A dialog's width at most; 0: the frame's own (480).
    property real dialogWidth: 0
    // The panel's corners (the top ones of a bottom sheet); 0: the frame's own.
    property real cornerRadius: 0
    // The panel's colour; transparent leaves the drawing to the content.
    property color panelColor: Theme.card

    focus: true
}
