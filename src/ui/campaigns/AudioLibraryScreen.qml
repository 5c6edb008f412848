import QtQuick
import Orvinta

// "/audio": the history kit page configured for this list.
HistoryPage {
    objectName: "audioLibraryScreen"
    page: HistoryScreenState { screen: "AudioLibraryScreen" }
}
