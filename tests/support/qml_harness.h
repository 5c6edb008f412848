#pragma once

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>
#include <memory>

// Collects every warning printed while it lives, so QML loads can fail on any of them.
class WarningCatcher
{
public:
    WarningCatcher();
    ~WarningCatcher();
    QStringList warnings() const;
    void clear();
};

// Every .qml file of the Orvinta module, as qrc URLs.
QStringList allQmlFiles();

// Creates a component offscreen in the engine with initial properties; null on failure
// (the errors are in the catcher).
std::unique_ptr<QObject> createQml(QQmlEngine &engine, const QString &url, const QVariantMap &props = {});

class QQuickItem;
// The first item named `name` below `from` in the visual tree, where views and repeaters put
// their delegates (findChild follows object parents and misses those).
QQuickItem *findDelegate(QQuickItem *from, const QString &name);
// A bottom sheet slides in on frames, so on a busy machine its entrance outlasts its nominal
// time: a test drags it only once it rests on its window's bottom edge. False if it never does.
bool waitUntilSheetRests(QQuickItem *sheet, int timeoutMs = 5000);
