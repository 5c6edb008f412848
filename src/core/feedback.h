#pragma once

#include <QObject>
#include <QStringList>

// Floating snack messages, requested by controllers and shown by the root view for 4 seconds.
// Tests read `shown` instead of looking at a window.
class Feedback : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSnackMs = 4000;
    explicit Feedback(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void snack(const QString &text)
    {
        shown << text;
        emit snackRequested(text);
    }

    QStringList shown;

signals:
    void snackRequested(const QString &text);
};
