#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

// A picture from an http or https address, scaled to cover a circle. Any other address is not
// fetched at all; `ready` stays false so the caller can show its fallback.
class CircleImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit CircleImage(QQuickItem *parent = nullptr);
    ~CircleImage() override;

    QString source() const { return m_source; }
    void setSource(const QString &source);
    bool ready() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void readyChanged();

private:
    void fetch();

    QString m_source;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
};
