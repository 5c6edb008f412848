import QtQuick
import Orvinta

// A page's background. The window clears to the same colour, so a page resting alone on it (the
// root window's `pageRests`) draws none: where the renderer redraws the whole window, a
// full-window rectangle would shade every pixel once more on every frame.
Rectangle {
    color: Theme.pageBackground
    visible: !(Window.window && Window.window.pageRests === true)
}
