#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The clock of an endless loop that plays forwards, then backwards (a pulse, a sweeping shimmer).
// `position` runs 0 -> 1 over `duration` ms, then 1 -> 0, and so on, read from the wall clock so the
// period holds however late a tick comes. It ticks `rate` times a second, not at the display's
// rate: a loop of a small item changes what is visible a few times a second, and with a
// software renderer each frame redraws the whole window. Ticks that leave the picture as it was
// cost no frame, since nothing in the scene changed.
// With `repeat` false it plays once, 0 -> 1, stops at 1 and emits `finished`: a short transition
// (a carousel's slide) paced like the loops instead of at the display's rate.
class LoopClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(int rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool repeat READ repeat WRITE setRepeat NOTIFY repeatChanged)
    Q_PROPERTY(qreal position READ position NOTIFY positionChanged)

public:
    explicit LoopClock(QObject *parent = nullptr);

    int duration() const { return m_duration; }
    void setDuration(int ms);
    int rate() const { return m_rate; }
    void setRate(int perSecond);
    bool running() const { return m_timer.isActive(); }
    void setRunning(bool running);
    bool repeat() const { return m_repeat; }
    void setRepeat(bool repeat);
    qreal position() const { return m_position; }

    // Starts again from the beginning, running or not.
    Q_INVOKABLE void restart();

    // The position `elapsedMs` into a loop of `durationMs` each way.
    static qreal positionAt(qint64 elapsedMs, int durationMs);
    // The position `elapsedMs` into a single run of `durationMs`.
    static qreal onceAt(qint64 elapsedMs, int durationMs);

signals:
    void durationChanged();
    void rateChanged();
    void runningChanged();
    void positionChanged();
    void repeatChanged();
    // A single run reached its end.
    void finished();

private:
    void tick();
    void setPosition(qreal p);

    int m_duration = 1000;
    int m_rate = 8;
    bool m_repeat = true;
    qreal m_position = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
};
