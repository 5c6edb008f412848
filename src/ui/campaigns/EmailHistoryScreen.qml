import QtQuick
import Orvinta

// "/email-history": the history kit page configured for this list.
HistoryPage {
    objectName: "emailHistoryScreen"
    page: HistoryScreenState { screen: "EmailHistoryScreen" }
}
