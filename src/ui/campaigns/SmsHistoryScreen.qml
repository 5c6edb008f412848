import QtQuick
import Orvinta

// "/sms-history": the history kit page configured for this list.
HistoryPage {
    objectName: "smsHistoryScreen"
    page: HistoryScreenState { screen: "SmsHistoryScreen" }
}
