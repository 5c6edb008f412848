import QtQuick
import Orvinta

// "/scheduled": the history kit page configured for this list.
HistoryPage {
    objectName: "scheduledScreen"
    page: HistoryScreenState { screen: "ScheduledScreen" }
}
