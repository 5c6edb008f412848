#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// The resend cooldown of the code-entry screens: 45 whole seconds counted down once a code went
// out. It belongs to its screen's controller, so no tick runs once the screen is gone.
class AuthCooldown : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSeconds = 45;

    explicit AuthCooldown(QObject *parent = nullptr);

    int seconds() const { return m_seconds; }
    bool running() const { return m_timer.isActive(); }

    // Tests shorten the tick; the count stays 45 ticks long.
    int tickInterval() const { return m_timer.interval(); }
    void setTickInterval(int ms) { m_timer.setInterval(ms); }

    // Restarts the count at 45.
    void start();

    // MM:SS: 45 gives "00:45", 9 gives "00:09".
    static QString mmss(int seconds);

signals:
    void changed();

private:
    void tick();

    QTimer m_timer;
    int m_seconds = 0;
};
