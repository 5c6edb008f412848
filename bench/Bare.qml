import QtQuick

Rectangle {
    width: 1280
    height: 800
    color: "#F5F6FB" // literal: the bare window, without the app's modules
}
