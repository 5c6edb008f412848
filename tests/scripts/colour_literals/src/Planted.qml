import QtQuick

// The colour check's own fixture: one literal it must name, one it must let through.
Rectangle {
    color: "#123456"
    border.color: "#654321" // literal: allowed, and says why
}
