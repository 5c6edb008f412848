#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Maps a route's screen name to its view; a screen not built yet gets the placeholder page.
class ScreenRegistry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ScreenRegistry(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE static QString urlFor(const QString &screen);
    Q_INVOKABLE static bool isBuilt(const QString &screen);
    Q_INVOKABLE static QString placeholderUrl() { return QStringLiteral("qrc:/Orvinta/app/PlaceholderScreen.qml"); }
};
