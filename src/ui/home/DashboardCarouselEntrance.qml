import QtQuick
import Orvinta

// The dashboard's balance carousel as it arrives after the first frame: it fades and slides in
// from the start. A file of its own, named by address, so that it is read after that frame too.
DashboardCarousel {
    id: carousel
    property DashboardController controller
    items: controller ? controller.balances : []
    validity: controller ? controller.validity : ""
    onAddFunds: if (controller) controller.go("/wallet")
    opacity: 0
    transform: Translate { id: carouselShift; y: carousel.height * 0.08 }
    ParallelAnimation {
        running: true
        NumberAnimation { target: carousel; property: "opacity"; to: 1; duration: 350; easing.type: Easing.OutCubic }
        NumberAnimation { target: carouselShift; property: "y"; to: 0; duration: 350; easing.type: Easing.OutCubic }
    }
}
