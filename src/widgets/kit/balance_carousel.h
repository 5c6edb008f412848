#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTimer>

// The balance carousel's paging: the page shown and the 5-second auto-advance. The view
// animates each advance it is asked for and reports every page it settles on.
class BalanceCarousel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    // The view's page list is shown and can be driven.
    Q_PROPERTY(bool attached READ attached WRITE setAttached NOTIFY attachedChanged)

public:
    static constexpr int kIntervalMs = 5000;
    static constexpr int kAnimationMs = 450;
    // Tests shorten the interval of every carousel made afterwards; 0 restores the default.
    static void setDefaultInterval(int ms);

    explicit BalanceCarousel(QObject *parent = nullptr);

    int page() const { return m_page; }
    int count() const { return m_count; }
    void setCount(int count);
    int interval() const { return m_timer.interval(); }
    void setInterval(int ms);
    bool attached() const { return m_attached; }
    void setAttached(bool attached);

    // The page view settled on `page`, by a swipe or at the end of an animation.
    Q_INVOKABLE void settle(int page);

signals:
    void pageChanged();
    void countChanged();
    void intervalChanged();
    void attachedChanged();
    // Animate to `page` over kAnimationMs with an ease-out cubic curve.
    void advanceRequested(int page);

private:
    void tick();

    QTimer m_timer;
    int m_page = 0;
    int m_count = 4;
    bool m_attached = false;
};
