import QtQuick
import Orvinta

// This month's counters as they arrive after the dashboard's first frame: they fade in from the
// start. A file of its own, named by address, so that it is read after that frame too.
DashboardStatsCard {
    id: statsCard
    property DashboardController controller
    stats: controller ? controller.statistics : []
    opacity: 0
    SequentialAnimation {
        running: true
        PauseAnimation { duration: 100 }
        NumberAnimation { target: statsCard; property: "opacity"; to: 1; duration: 300 }
    }
}
