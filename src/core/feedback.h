#pragma once

#include <QObject>
#include <QString>

// Floating snack messages, requested by controllers and shown by the root view for 4 seconds.
// Nothing is kept here: tests watch snackRequested.
class Feedback : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSnackMs = 4000;
    explicit Feedback(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void snack(const QString &text) { emit snackRequested(text); }

signals:
    void snackRequested(const QString &text);
};
