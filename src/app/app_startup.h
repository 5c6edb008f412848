#pragma once

#include <QUrl>

class QQmlEngine;

// The start-up steps shared by the application, the benchmark and the gallery.
namespace startup {
// Names, the only locale, the Material style and the shipped fonts; after the toolkit exists.
void prepareApplication();
// What every engine needs to find the module's QML-only types.
void prepareEngine(QQmlEngine &engine);
// The root view, OrvintaApp.
QUrl rootViewUrl();
} // namespace startup
