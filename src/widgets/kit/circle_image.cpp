/*
 * Fetches a picture from an http or https address through one shared network manager and paints it
 * cropped to fill a circle. Setting the source clears the current picture and starts a new fetch.
 * Only the reply still held in m_reply may install its result, so a reply that finishes after a
 * newer fetch began is dropped. ready simply follows whether a decoded image is held.
 */
#include "widgets/kit/circle_image.h"

#include "widgets/kit/kit_logic.h"
#include "core/network/reply_stop.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

namespace {
QNetworkAccessManager *network()
{
    static QNetworkAccessManager *manager = new QNetworkAccessManager;
    return manager;
}
// 8 MiB: once a download's received byte count passes 8 × 1024 × 1024 = 8388608, the reply is
// stopped through stopReply.
constexpr qint64 kMaxBytes = qint64{8} * 1024 * 1024;
} // namespace

CircleImage::CircleImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

CircleImage::~CircleImage()
{
    if (m_reply) {
        stopReply(m_reply);
        m_reply->deleteLater();
    }
}

void CircleImage::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    fetch();
}

void CircleImage::fetch()
{
    if (m_reply)
        stopReply(m_reply);
    const bool had = ready();
    m_image = QImage();
    if (had)
        emit readyChanged();
    update();
    if (!kit::isImageAddress(m_source))
        return;
    QNetworkRequest request{QUrl(m_source.trimmed())};
    request.setTransferTimeout(20000);
    QNetworkReply *reply = network()->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBytes)
            stopReply(reply);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A reply replaced by a later fetch, or one that failed, leaves the picture cleared and
        // ready false.
        if (reply != m_reply || reply->error() != QNetworkReply::NoError)
            return;
        QImage image;
        if (!image.loadFromData(reply->readAll()))
            return;
        m_image = image;
        emit readyChanged();
        update();
    });
}

void CircleImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF target(0, 0, width(), height());
    // Cover: crop the picture's centre to the target's aspect.
    const qreal scale = qMax(target.width() / m_image.width(), target.height() / m_image.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    const QRectF source((m_image.width() - shown.width()) / 2, (m_image.height() - shown.height()) / 2, shown.width(),
                        shown.height());
    QPainterPath circle;
    circle.addEllipse(target);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(circle);
    painter->drawImage(target, m_image, source);
}
