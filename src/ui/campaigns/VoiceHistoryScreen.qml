import QtQuick
import Orvinta

// "/voice-history": the history kit page configured for this list.
HistoryPage {
    objectName: "voiceHistoryScreen"
    page: HistoryScreenState { screen: "VoiceHistoryScreen" }
}
