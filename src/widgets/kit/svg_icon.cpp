/*
 * Draws icons from the SVG set as shared scene-graph textures. `sourceOf` reads and caches each
 * icon's text once for all threads. `recoloured` puts a fill on the root tag, and `picture`
 * renders that text into a square premultiplied image. `updatePaintNode` builds a key from the
 * name, colour and device-pixel size, so equal icons reuse one `PictureNode` texture. Size,
 * visibility, name and colour changes schedule a new paint node through `update()`.
 */
#include "widgets/kit/svg_icon.h"

#include "widgets/kit/paint_items.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {
// Lookups and inserts on the shared cache happen under the lock. A missing or unreadable file is
// cached as empty text, so an unknown name touches the resource system once and reads as invalid
// afterwards.
QByteArray sourceOf(const QString &name)
{
    // Read from the GUI thread (`valid`) and from render threads (drawing).
    static QMutex lock;
    const QMutexLocker locked(&lock);
    static QHash<QString, QByteArray> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return *it;
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    cache.insert(name, text);
    return text;
}
} // namespace

// The 24×24 implicit size is the square the icon draws into unless a size is set.
SvgIcon::SvgIcon(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    setImplicitSize(24, 24);
}

void SvgIcon::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    update();
}

void SvgIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

// `safeName` is checked first, so a name with a slash or dot never reaches the resource path in
// `sourceOf`.
bool SvgIcon::valid() const
{
    return safeName(m_name) && !sourceOf(m_name).isEmpty();
}

bool SvgIcon::safeName(const QString &name)
{
    // Only lowercase letters, digits and underscores pass, and at least one is required. An empty
    // name is never valid.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_]+$"));
    return plain.match(name).hasMatch();
}

QByteArray SvgIcon::recoloured(const QString &name, const QColor &color)
{
    if (!safeName(name))
        return {};
    QByteArray text = sourceOf(name);
    // The attributes go right after the four characters of "<svg", inside the root tag. Text
    // without a root tag gives an empty result, which `picture` treats as unknown.
    const int at = text.indexOf("<svg");
    if (at < 0)
        return {};
    // The set's shapes carry no fill of their own, so a fill on the root colours all of them.
    const QByteArray fill = " fill=\"" + color.name(QColor::HexRgb).toLatin1() + "\" fill-opacity=\""
                            + QByteArray::number(color.alphaF(), 'f', 3) + "\"";
    text.insert(at + 4, fill);
    return text;
}

QImage SvgIcon::picture(const QString &name, const QColor &color, int edge)
{
    const QByteArray svg = recoloured(name, color);
    if (svg.isEmpty() || edge <= 0)
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage img(edge, edge, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, edge, edge));
    return img;
}

void SvgIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only size changes repaint, because the texture key depends on the pixel size. A move alone
    // keeps the current texture.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void SvgIcon::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A hidden icon skips drawing in `updatePaintNode`, so it catches up when it becomes visible.
    if (change == ItemVisibleHasChanged && value.boolValue)
        update();
}

QSGNode *SvgIcon::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<PictureNode *>(old);
    if (!drawsNow(this))
        return node;
    const qreal edge = qMin(width(), height());
    if (edge <= 0 || !window() || !valid()) {
        // No drawable square, no window, or an unknown name means no node, so nothing shows.
        delete node;
        return nullptr;
    }
    // Device pixels are rounded up. An edge of 24 at ratio 1.5 gives 36, and the colour goes into
    // the key as hex ARGB, e.g. ff000000 for the default black.
    const int pixels = int(std::ceil(edge * window()->effectiveDevicePixelRatio()));
    const QString key = QStringLiteral("icon/%1/%2/%3").arg(m_name).arg(m_color.rgba(), 0, 16).arg(pixels);
    const QString name = m_name;
    const QColor color = m_color;
    if (!node)
        node = new PictureNode;
    node->show(window(), key, [&] { return picture(name, color, pixels); });
    // The square is centred in the item. For a 40×24 item the edge is 24 and the rect starts at x
    // 8, y 0.
    node->setRect(QRectF((width() - edge) / 2, (height() - edge) / 2, edge, edge));
    return node;
}
