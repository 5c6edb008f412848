#include "widgets/kit/paint_items.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>
#include <cmath>
#include <vector>

namespace {
// Three box blurs in a row approximate a Gaussian of standard deviation `sigma`.
QList<int> boxesFor(qreal sigma)
{
    const int n = 3;
    const qreal ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const int m = int(std::round((12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4)));
    QList<int> sizes;
    for (int i = 0; i < n; ++i)
        sizes << (i < m ? wl : wu);
    return sizes;
}

// One box blur of half-width r along every row, in place. Sums map to bytes through a table:
// exact, and no division per pixel.
void boxRows(uchar *data, int w, int h, qsizetype bpl, int r, const uchar *divide, std::vector<uchar> &line)
{
    line.resize(size_t(w));
    uchar *s = line.data();
    for (int y = 0; y < h; ++y) {
        uchar *p = data + y * bpl;
        std::copy(p, p + w, s);
        int sum = 0;
        for (int i = 0; i <= r && i < w; ++i)
            sum += s[i];
        for (int i = 0; i < w; ++i) {
            p[i] = divide[sum];
            if (i + r + 1 < w)
                sum += s[i + r + 1];
            if (i - r >= 0)
                sum -= s[i - r];
        }
    }
}

// The same along every column, walking the rows in order (cache-friendly) with one running sum per column.
void boxColumns(uchar *data, int w, int h, qsizetype bpl, int r, const uchar *divide, std::vector<uchar> &copy,
                std::vector<int> &sums)
{
    copy.assign(data, data + h * bpl);
    sums.assign(size_t(w), 0);
    int *sum = sums.data();
    for (int i = 0; i <= r && i < h; ++i) {
        const uchar *s = copy.data() + i * bpl;
        for (int x = 0; x < w; ++x)
            sum[x] += s[x];
    }
    for (int y = 0; y < h; ++y) {
        uchar *p = data + y * bpl;
        for (int x = 0; x < w; ++x)
            p[x] = divide[sum[x]];
        if (y + r + 1 < h) {
            const uchar *s = copy.data() + (y + r + 1) * bpl;
            for (int x = 0; x < w; ++x)
                sum[x] += s[x];
        }
        if (y - r >= 0) {
            const uchar *s = copy.data() + (y - r) * bpl;
            for (int x = 0; x < w; ++x)
                sum[x] -= s[x];
        }
    }
}

void blurAlpha(QImage &img, qreal sigma)
{
    if (sigma <= 0.3)
        return;
    std::vector<uchar> scratch, divide;
    std::vector<int> sums;
    for (int size : boxesFor(sigma)) {
        const int r = (size - 1) / 2;
        if (r < 1)
            continue;
        const int width = 2 * r + 1;
        divide.resize(255 * size_t(width) + 1);
        for (int v = 0; v <= 255 * width; ++v)
            divide[size_t(v)] = uchar(v / width);
        boxRows(img.bits(), img.width(), img.height(), img.bytesPerLine(), r, divide.data(), scratch);
        boxColumns(img.bits(), img.width(), img.height(), img.bytesPerLine(), r, divide.data(), scratch, sums);
    }
}

QList<QColor> colorList(const QVariantList &colors)
{
    QList<QColor> out;
    for (const QVariant &v : colors) {
        QColor c = v.value<QColor>();
        if (!c.isValid())
            c = QColor(v.toString());
        if (c.isValid())
            out << c;
    }
    return out;
}

void setStops(QLinearGradient &g, const QList<QColor> &colors)
{
    if (colors.size() == 1) {
        g.setColorAt(0, colors[0]);
        g.setColorAt(1, colors[0]);
        return;
    }
    for (int i = 0; i < colors.size(); ++i)
        g.setColorAt(qreal(i) / (colors.size() - 1), colors[i]);
}

QPainterPath roundedBox(const QRectF &r, qreal radius, bool squareBottom)
{
    QPainterPath path;
    radius = qBound<qreal>(0, radius, qMin(r.width(), r.height()) / 2);
    if (!squareBottom) {
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(r.right() - radius, r.top());
    path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

// Pictures shared by every item that draws the same thing. Filled while a window syncs, on its
// render thread; bounded so that resizing a window through many sizes does not pile them up.
// A large picture is not kept: its texture is shared by the window's items already, and a copy
// beside it would hold as much memory again for a rare second window.
constexpr qsizetype kKeptImageBytes = qsizetype{64} * 1024;

QImage cachedImage(const QString &key, const std::function<QImage()> &make)
{
    static QMutex lock;
    static QHash<QString, QImage> cache;
    static qint64 bytes = 0;
    const QMutexLocker locked(&lock);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    const QImage image = make();
    if (image.sizeInBytes() > kKeptImageBytes)
        return image;
    if (bytes + image.sizeInBytes() > qint64{32} * 1024 * 1024) {
        cache.clear();
        bytes = 0;
    }
    cache.insert(key, image);
    bytes += image.sizeInBytes();
    return image;
}
} // namespace

bool drawsNow(const QQuickItem *item)
{
    return item->isVisible() && item->window();
}

namespace {
struct SharedTexture
{
    QSGTexture *texture = nullptr;
    int users = 0;
};
using TextureKey = std::pair<const QQuickWindow *, QString>;

// Windows may render on threads of their own, so the table is locked.
QMutex textureLock;
QHash<TextureKey, SharedTexture> &sharedTextures()
{
    static QHash<TextureKey, SharedTexture> table;
    return table;
}
} // namespace

PictureNode::PictureNode()
{
    setOwnsTexture(false);
    setFiltering(QSGTexture::Linear);
}

PictureNode::~PictureNode()
{
    release();
}

void PictureNode::show(QQuickWindow *window, const QString &key, const std::function<QImage()> &make)
{
    if (window == m_window && key == m_key)
        return;
    QSGTexture *shown = nullptr;
    {
        const QMutexLocker locked(&textureLock);
        SharedTexture &entry = sharedTextures()[TextureKey(window, key)];
        if (!entry.texture) {
            QImage image = cachedImage(key, make);
            if (image.isNull()) {
                image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
            }
            entry.texture = window->createTextureFromImage(image);
        }
        ++entry.users;
        shown = entry.texture;
    }
    setTexture(shown);
    release(); // the picture shown until now, after the new one has taken its place
    m_window = window;
    m_key = key;
}

void PictureNode::release()
{
    if (!m_window)
        return;
    QSGTexture *unused = nullptr;
    {
        const QMutexLocker locked(&textureLock);
        const auto it = sharedTextures().find(TextureKey(m_window, m_key));
        if (it != sharedTextures().end() && --it->users == 0) {
            unused = it->texture;
            sharedTextures().erase(it);
        }
    }
    delete unused;
    m_window = nullptr;
    m_key.clear();
}

int PictureNode::textureCount(const QQuickWindow *window)
{
    const QMutexLocker locked(&textureLock);
    const auto &table = sharedTextures();
    return int(std::count_if(table.keyBegin(), table.keyEnd(), [window](const TextureKey &k) { return k.first == window; }));
}

// ---------------------------------------------------------------- SoftShadow

SoftShadow::SoftShadow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    connect(this, &SoftShadow::changed, this, [this] { update(); });
}

void SoftShadow::setColor(const QColor &c) { if (c != m_color) { m_color = c; emit changed(); } }
void SoftShadow::setRadius(qreal r) { if (r != m_radius) { m_radius = r; emit changed(); } }
void SoftShadow::setBlur(qreal b) { if (b != m_blur) { m_blur = b; emit changed(); } }
void SoftShadow::setOffsetY(qreal y) { if (y != m_offsetY) { m_offsetY = y; emit changed(); } }

qreal SoftShadow::extent() const
{
    return std::ceil(3 * sigmaFor(m_blur) + std::abs(m_offsetY));
}

QImage SoftShadow::mask(QSize box, qreal radius, qreal blur, qreal offsetY, int extent)
{
    // Wide shadows are blurred at half resolution: the result is soft anyway.
    const qreal sigma = sigmaFor(blur);
    const qreal scale = sigma > 8 ? 0.5 : 1.0;
    const QSize full(box.width() + 2 * extent, box.height() + 2 * extent);
    QImage img(QSize(qMax(1, int(std::ceil(full.width() * scale))), qMax(1, int(std::ceil(full.height() * scale)))),
               QImage::Format_Alpha8);
    img.fill(0);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(roundedBox(QRectF(extent, extent + offsetY, box.width(), box.height()), radius, false));
    }
    blurAlpha(img, sigma * scale);
    return img;
}

QImage SoftShadow::tinted(QSize box, qreal radius, qreal blur, qreal offsetY, int extent, const QColor &color)
{
    // Screens repeat a few card shapes; keep their shadows once. Called while a window syncs, on
    // its render thread.
    static QMutex lock;
    static QHash<QString, QImage> cache;
    const QMutexLocker locked(&lock);
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6/%7")
                            .arg(box.width()).arg(box.height()).arg(radius).arg(blur).arg(offsetY).arg(extent)
                            .arg(color.rgba(), 0, 16);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    const QImage m = mask(box, radius, blur, offsetY, extent);
    QImage out(m.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, m);
    }
    if (cache.size() > 64)
        cache.clear();
    cache.insert(key, out);
    return out;
}

void SoftShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

int SoftShadow::corner(qreal radius, qreal blur)
{
    // How far from the box's edge the blur still sees a corner: the corner's own radius plus
    // the reach of the three box blurs, and a little room.
    const qreal sigma = sigmaFor(blur);
    const qreal scale = sigma > 8 ? 0.5 : 1.0;
    int reach = 0;
    if (sigma * scale > 0.3)
        for (int size : boxesFor(sigma * scale))
            reach += (size - 1) / 2;
    return int(std::ceil(qMax<qreal>(0, radius) + reach / scale)) + 2;
}

namespace {
// The shadow's node: its one texture shown whole, or as nine patches whose middle row and column
// stretch. Along a straight edge a blurred box looks the same everywhere, so a long card's shadow
// is the shadow of a small square stretched in the middle: one small blur per look, not per size.
class ShadowNode : public QSGNode
{
public:
    QString key;
    QRectF drawn; // the texels a patch must show, in the template's pixels
};

// The texels that can colour a pixel: those not fully transparent, and one more round them that
// linear filtering blends in. The blur's tail beyond them rounds to nothing in the tinted picture,
// yet a software renderer would shade every one of its pixels on every frame.
QRectF drawnTexels(const QImage &image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRectF(QPointF(qMax(0, left - 1), qMax(0, top - 1)),
                  QPointF(qMin(image.width(), right + 2), qMin(image.height(), bottom + 2)));
}

// One patch's source span [s0, s1] drawn over [d0, d1], kept to the drawn texels [c0, c1]: the
// same mapping, so what shows is unchanged.
std::pair<std::pair<qreal, qreal>, std::pair<qreal, qreal>> keep(std::pair<qreal, qreal> src,
                                                                 std::pair<qreal, qreal> dst, qreal c0, qreal c1)
{
    const qreal s0 = qMax(src.first, c0), s1 = qMin(src.second, c1);
    if (s1 <= s0 || src.second <= src.first)
        return {{src.first, src.first}, {dst.first, dst.first}};
    const qreal scale = (dst.second - dst.first) / (src.second - src.first);
    return {{s0, s1}, {dst.first + (s0 - src.first) * scale, dst.first + (s1 - src.first) * scale}};
}

constexpr int kMiddle = 8; // the template's stretched middle, in logical pixels
} // namespace

void SoftShadow::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue)
        update();
}

QSGNode *SoftShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<ShadowNode *>(old);
    if (!drawsNow(this))
        return node;
    const int ext = int(extent());
    const QSize box(int(width()) - 2 * ext, int(height()) - 2 * ext);
    if (box.width() <= 0 || box.height() <= 0 || m_color.alpha() == 0 || !window()) {
        delete node;
        return nullptr;
    }
    const int k = corner(m_radius, m_blur);
    // Each direction long enough stretches its middle; a template is the shadow of a box of
    // 2k + kMiddle along such a direction.
    const bool acrossX = box.width() >= 2 * k, acrossY = box.height() >= 2 * k;
    const QSize shape(acrossX ? 2 * k + kMiddle : box.width(), acrossY ? 2 * k + kMiddle : box.height());
    const int columns = acrossX ? 3 : 1, rows = acrossY ? 3 : 1;
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6")
                            .arg(shape.width()).arg(shape.height()).arg(m_radius).arg(m_blur).arg(m_offsetY)
                            .arg(m_color.rgba(), 0, 16);
    if (!node)
        node = new ShadowNode;
    QQuickWindow *w = window();
    if (node->key != key || !node->firstChild()) {
        // The owner of the shared texture goes last.
        while (QSGNode *last = node->lastChild()) {
            node->removeChildNode(last);
            delete last;
        }
        const QImage image = tinted(shape, m_radius, m_blur, m_offsetY, ext, m_color);
        QSGTexture *texture = w->createTextureFromImage(image);
        for (int i = 0; i < columns * rows; ++i) {
            QSGImageNode *patch = w->createImageNode();
            patch->setTexture(texture);
            // The first patch owns the texture; all are deleted together.
            patch->setOwnsTexture(i == 0);
            patch->setFiltering(QSGTexture::Linear);
            node->appendChildNode(patch);
        }
        node->key = key;
        node->drawn = drawnTexels(image);
    }
    // Template (logical): left and right columns of ext + k around the middle, top rows down to
    // the middle of the offset box, bottom rows the rest; a direction that does not stretch is
    // one patch of the whole length.
    const QSizeF t(shape.width() + 2 * ext, shape.height() + 2 * ext);
    const QSizeF item(width(), height());
    auto *first = static_cast<QSGImageNode *>(node->firstChild());
    const QSizeF px = first->texture()->textureSize();
    const qreal sx = px.width() / t.width(), sy = px.height() / t.height();
    const qreal left = ext + k, top = ext + k + m_offsetY;
    const qreal right = t.width() - left - kMiddle, bottom = t.height() - top - kMiddle;
    const qreal srcX[4] = {0, left * sx, (left + kMiddle) * sx, px.width()};
    const qreal srcY[4] = {0, top * sy, (top + kMiddle) * sy, px.height()};
    const qreal dstX[4] = {0, left, item.width() - right, item.width()};
    const qreal dstY[4] = {0, top, item.height() - bottom, item.height()};
    auto span = [](const qreal (&edges)[4], bool stretched, int i) {
        return stretched ? std::pair(edges[i], edges[i + 1]) : std::pair(edges[0], edges[3]);
    };
    QSGNode *patch = first;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col, patch = patch->nextSibling()) {
            auto *image = static_cast<QSGImageNode *>(patch);
            const auto [sourceX, targetX] = keep(span(srcX, acrossX, col), span(dstX, acrossX, col),
                                                 node->drawn.left(), node->drawn.right());
            const auto [sourceY, targetY] = keep(span(srcY, acrossY, row), span(dstY, acrossY, row),
                                                 node->drawn.top(), node->drawn.bottom());
            const auto [sx0, sx1] = sourceX;
            const auto [sy0, sy1] = sourceY;
            const auto [dx0, dx1] = targetX;
            const auto [dy0, dy1] = targetY;
            image->setSourceRect(QRectF(QPointF(sx0, sy0), QPointF(sx1, sy1)));
            image->setRect(QRectF(QPointF(dx0, dy0), QPointF(dx1, dy1)));
        }
    }
    return node;
}

// ---------------------------------------------------------------- GradientBox

GradientBox::GradientBox(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    m_colors = {QColor(0x63, 0x66, 0xF1), QColor(0x8B, 0x5C, 0xF6), QColor(0xD9, 0x46, 0xEF)};
}

void GradientBox::setColors(const QVariantList &c) { if (c != m_colors) { m_colors = c; emit changed(); update(); } }
void GradientBox::setDirection(Direction d) { if (d != m_direction) { m_direction = d; emit changed(); update(); } }
void GradientBox::setRadius(qreal r) { if (r != m_radius) { m_radius = r; emit changed(); update(); } }
void GradientBox::setSquareBottom(bool s) { if (s != m_squareBottom) { m_squareBottom = s; emit changed(); update(); } }
void GradientBox::setShimmerColor(const QColor &c) { if (c != m_shimmerColor) { m_shimmerColor = c; emit changed(); update(); } }

void GradientBox::setShimmer(qreal s)
{
    if (s == m_shimmer)
        return;
    m_shimmer = s;
    emit changed();
    // A looping sweep sets this every animation tick; the window redraws only for a new frame.
    const int frame = frameFor(s);
    if (frame != m_frame) {
        m_frame = frame;
        update();
    }
}

int GradientBox::shimmerFrames(QSizeF size, qreal dpr)
{
    // The band starts left of the box and leaves on the right: it travels 1.45 widths.
    const qreal travel = size.width() * 1.45 * dpr;
    const qreal cell = (std::ceil(size.width() * dpr) + 2) * (std::ceil(size.height() * dpr) + 2);
    // Bounded so that a large box's strip stays a few megabytes; its steps grow instead.
    const int most = qMax(2, int(2'000'000 / qMax<qreal>(1, cell)));
    return qBound(2, int(std::ceil(travel)) + 1, most);
}

int GradientBox::frameFor(qreal shimmer) const
{
    if (shimmer < 0)
        return -1;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int frames = shimmerFrames(size(), dpr);
    return int(std::lround(qMin<qreal>(shimmer, 1) * (frames - 1)));
}

void GradientBox::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_frame = frameFor(m_shimmer);
        update();
    }
}

QImage GradientBox::fill(QSizeF size, qreal dpr, const QList<QColor> &colors, Direction direction, qreal radius,
                         bool squareBottom)
{
    const int rows = qMax(1, int(std::ceil(size.height() * dpr)));
    return fillRows(size, dpr, colors, direction, radius, squareBottom, 0, rows);
}

QImage GradientBox::fillRows(QSizeF size, qreal dpr, const QList<QColor> &colors, Direction direction, qreal radius,
                             bool squareBottom, int first, int count)
{
    const QSize px(qMax(1, int(std::ceil(size.width() * dpr))), qMax(1, int(std::ceil(size.height() * dpr))));
    QImage img(px.width(), qMax(1, count), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const QRectF r(QPointF(0, 0), size);
    if (r.isEmpty() || colors.isEmpty())
        return img;
    QPainter p(&img);
    p.translate(0, -first);
    p.scale(px.width() / size.width(), px.height() / size.height());
    const QPointF end = direction == Diagonal ? r.bottomRight() : direction == Horizontal ? r.topRight() : r.bottomLeft();
    QLinearGradient g(r.topLeft(), end);
    setStops(g, colors);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.fillPath(roundedBox(r, radius, squareBottom), g);
    return img;
}

namespace {
// One shimmer frame painted into `p` over the box `r`.
void paintBand(QPainter &p, const QRectF &r, qreal radius, bool squareBottom, const QColor &color, qreal at)
{
    // A slanted band that starts left of the box and leaves on the right.
    const qreal band = r.width() * 0.45;
    const qreal x = r.left() - band + at * (r.width() + band);
    QLinearGradient s(QPointF(x, r.top()), QPointF(x + band, r.top() + r.height() * 0.35));
    QColor clear = color;
    clear.setAlpha(0);
    s.setColorAt(0, clear);
    s.setColorAt(0.5, color);
    s.setColorAt(1, clear);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.fillPath(roundedBox(r, radius, squareBottom), s);
}
} // namespace

QImage GradientBox::shimmerFrame(QSizeF size, qreal dpr, qreal radius, bool squareBottom, const QColor &color, qreal at)
{
    const QSize px(qMax(1, int(std::ceil(size.width() * dpr))), qMax(1, int(std::ceil(size.height() * dpr))));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (size.isEmpty())
        return img;
    QPainter p(&img);
    p.scale(px.width() / size.width(), px.height() / size.height());
    paintBand(p, QRectF(QPointF(0, 0), size), radius, squareBottom, color, at);
    return img;
}

namespace {
QString colorKey(const QList<QColor> &colors)
{
    QString key;
    for (const QColor &c : colors)
        key += QString::number(c.rgba(), 16) + QLatin1Char(',');
    return key;
}

// The frames of a sweep in a grid, each cell with a clear pixel around it so that filtering at
// a frame's edge never reads its neighbour.
struct Strip
{
    QSize frame;
    int columns = 1;
    QRectF source(int i) const
    {
        const int column = i % columns;
        const int row = i / columns;
        return QRectF(column * (frame.width() + 2) + 1, row * (frame.height() + 2) + 1, frame.width(), frame.height());
    }
};

Strip stripFor(QSizeF size, qreal dpr, int frames)
{
    Strip s;
    s.frame = QSize(qMax(1, int(std::ceil(size.width() * dpr))), qMax(1, int(std::ceil(size.height() * dpr))));
    s.columns = qMax(1, int(std::ceil(std::sqrt(qreal(frames)))));
    return s;
}
} // namespace

void GradientBox::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue)
        update();
}

namespace {
// A box's nodes: its fill, then the shimmer band over it. A large opaque box draws its fill as
// its rounded top and bottom rows around a middle of opaque triangles, so that the renderer draws
// most of it in its opaque pass (no blending, and what it covers is not shaded) instead of
// blending it all.
class BoxNode : public QSGNode
{
public:
    PictureNode *fill = nullptr; // the whole fill, or its top rows
    QSGGeometryNode *middle = nullptr;
    PictureNode *bottom = nullptr;
    PictureNode *band = nullptr;
    GradientBox::Rows rows;
    QString middleKey; // the fill the middle's triangles were made for
};

// Vertex colours drawn without blending: the renderer draws them in its opaque pass.
class OpaqueColors : public QSGVertexColorMaterial
{
public:
    OpaqueColors() { setFlag(Blending, false); }
};

// The colour of the gradient from `start` to `end` with evenly spaced `colors` at `p`, as the
// painter gives it: linear between stops along the gradient's line.
QColor rampAt(QPointF start, QPointF end, const QList<QColor> &colors, QPointF p)
{
    const QPointF d = end - start;
    const qreal length = QPointF::dotProduct(d, d);
    const qreal t = qBound<qreal>(0, length > 0 ? QPointF::dotProduct(p - start, d) / length : 0, 1);
    if (colors.size() == 1)
        return colors[0];
    const qreal at = t * qreal(colors.size() - 1);
    const int i = qMin(int(at), int(colors.size()) - 2);
    const qreal f = at - i;
    const QColor &a = colors[i], &b = colors[i + 1];
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                            float(a.blueF() + (b.blueF() - a.blueF()) * f));
}

// The part of a convex polygon where the linear function `side` is not negative.
std::vector<QPointF> keepSide(const std::vector<QPointF> &polygon, const std::function<qreal(QPointF)> &side)
{
    std::vector<QPointF> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const qreal sa = side(a), sb = side(b);
        if (sa >= 0)
            out.push_back(a);
        if ((sa >= 0) != (sb >= 0))
            out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out;
}

// Triangles with a colour at each corner covering `rect` of a box filled from `start` to `end`:
// the rectangle cut where the gradient passes a stop, so that between the cuts the colour is
// linear and the interpolation across each triangle is the gradient itself.
void fillTriangles(QSGGeometry *geometry, QRectF rect, QPointF start, QPointF end, const QList<QColor> &colors)
{
    std::vector<QPointF> corners;
    const QPointF d = end - start;
    const qreal length = QPointF::dotProduct(d, d);
    const int pieces = qMax(1, int(colors.size()) - 1);
    for (int i = 0; i < pieces; ++i) {
        std::vector<QPointF> piece{rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
        if (length > 0 && colors.size() > 1) {
            const qreal from = qreal(i) / pieces, to = qreal(i + 1) / pieces;
            const auto t = [&](QPointF p) { return QPointF::dotProduct(p - start, d) / length; };
            if (i > 0)
                piece = keepSide(piece, [&](QPointF p) { return t(p) - from; });
            if (i < pieces - 1)
                piece = keepSide(piece, [&](QPointF p) { return to - t(p); });
        }
        for (size_t k = 1; k + 1 < piece.size(); ++k)
            corners.insert(corners.end(), {piece[0], piece[k], piece[k + 1]});
    }
    geometry->allocate(int(corners.size()));
    auto *v = geometry->vertexDataAsColoredPoint2D();
    for (const QPointF &p : corners) {
        const QColor c = rampAt(start, end, colors, p);
        (v++)->set(float(p.x()), float(p.y()), uchar(c.red()), uchar(c.green()), uchar(c.blue()), 255);
    }
}
} // namespace

GradientBox::Rows GradientBox::opaqueRows(QSizeF size, qreal dpr, const QList<QColor> &colors, qreal radius,
                                          bool squareBottom)
{
    const qreal w = size.width() * dpr, h = size.height() * dpr;
    // Whole pixels only: a box ending inside a pixel has a translucent last column.
    if (w <= 0 || h <= 0 || std::abs(w - std::round(w)) > 1e-6 || std::abs(h - std::round(h)) > 1e-6)
        return {};
    if (std::any_of(colors.cbegin(), colors.cend(), [](const QColor &c) { return c.alpha() != 255; }))
        return {};
    // The corners' rows, and one more that antialiasing may touch.
    const qreal r = qBound<qreal>(0, radius, qMin(size.width(), size.height()) / 2) * dpr;
    const int cap = r > 0 ? int(std::ceil(r)) + 1 : 0;
    const Rows rows{cap, squareBottom ? 0 : cap};
    const int middle = int(std::round(h)) - rows.top - rows.bottom;
    // Small boxes stay one picture: a few more nodes would cost more than the blending saves.
    if (middle <= 0 || std::round(w) * middle < 128 * 128)
        return {};
    return rows;
}

QSGNode *GradientBox::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<BoxNode *>(old);
    if (!drawsNow(this))
        return node;
    const QList<QColor> colors = colorList(m_colors);
    const QSizeF box = size();
    if (box.isEmpty() || colors.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    QQuickWindow *w = window();
    const qreal dpr = w->effectiveDevicePixelRatio();
    const QString shape = QStringLiteral("%1x%2@%3/%4/%5").arg(box.width()).arg(box.height()).arg(dpr).arg(m_radius)
                              .arg(m_squareBottom ? 1 : 0);
    const QString fillKey = QStringLiteral("fill/%1/%2/").arg(shape).arg(int(m_direction)) + colorKey(colors);
    // The software renderer draws no vertex colours (and draws only what changed anyway).
    const bool software = w->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    const Rows rows = software ? Rows{} : opaqueRows(box, dpr, colors, m_radius, m_squareBottom);
    if (node && (node->rows.top != rows.top || node->rows.bottom != rows.bottom)) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = new BoxNode;
        node->rows = rows;
        node->fill = new PictureNode;
        node->appendChildNode(node->fill);
        if (rows.top > 0) {
            node->middle = new QSGGeometryNode;
            auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
            geometry->setDrawingMode(QSGGeometry::DrawTriangles);
            node->middle->setGeometry(geometry);
            node->middle->setMaterial(new OpaqueColors);
            node->middle->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
            node->appendChildNode(node->middle);
        }
        if (rows.bottom > 0) {
            node->bottom = new PictureNode;
            node->appendChildNode(node->bottom);
        }
    }
    if (!node->middle) {
        node->fill->show(w, fillKey, [&] { return fill(box, dpr, colors, m_direction, m_radius, m_squareBottom); });
        node->fill->setRect(boundingRect());
    } else {
        // Only the rounded rows are painted: the whole fill is never held.
        const int pxWidth = int(std::round(box.width() * dpr)), pxHeight = int(std::round(box.height() * dpr));
        const int middle = pxHeight - rows.top - rows.bottom;
        const auto part = [&](int first, int count) {
            return fillRows(box, dpr, colors, m_direction, m_radius, m_squareBottom, first, count);
        };
        // The top rows and the bottom rows in one picture, each with its neighbouring row of the
        // middle beside it: filtering at a seam blends in what one picture would.
        const auto caps = [&] {
            const QImage top = part(0, rows.top + 1);
            if (rows.bottom == 0)
                return top;
            const QImage bottom = part(pxHeight - rows.bottom - 1, rows.bottom + 1);
            QImage out(pxWidth, top.height() + bottom.height(), QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < out.height(); ++y) {
                const uchar *from = y < top.height() ? top.constScanLine(y) : bottom.constScanLine(y - top.height());
                std::copy_n(from, pxWidth * 4, out.scanLine(y));
            }
            return out;
        };
        const QString capsKey = QStringLiteral("caps/") + fillKey;
        node->fill->show(w, capsKey, caps);
        node->fill->setSourceRect(QRectF(0, 0, pxWidth, rows.top));
        node->fill->setRect(QRectF(0, 0, box.width(), rows.top / dpr));
        // The middle is a gradient between straight edges: triangles of colours, no picture. Made
        // again only when the fill changes, not on every frame of a sweep.
        if (node->middleKey != fillKey) {
            const QRectF r(QPointF(0, 0), box);
            const QPointF end = m_direction == Diagonal ? r.bottomRight() : m_direction == Horizontal ? r.topRight() : r.bottomLeft();
            fillTriangles(node->middle->geometry(), QRectF(0, rows.top / dpr, box.width(), middle / dpr), r.topLeft(), end, colors);
            node->middle->markDirty(QSGNode::DirtyGeometry);
            node->middleKey = fillKey;
        }
        if (node->bottom) {
            node->bottom->show(w, capsKey, caps);
            node->bottom->setSourceRect(QRectF(0, rows.top + 2, pxWidth, rows.bottom));
            node->bottom->setRect(QRectF(0, (pxHeight - rows.bottom) / dpr, box.width(), rows.bottom / dpr));
        }
    }
    if (!node->band && m_frame < 0)
        return node;
    PictureNode *band = node->band;
    if (m_frame < 0) {
        // Between sweeps the band shows nothing but keeps its strip, which is not kept elsewhere.
        band->setRect(QRectF());
        return node;
    }
    const int frames = shimmerFrames(box, dpr);
    const Strip strip = stripFor(box, dpr, frames);
    const QString stripKey = QStringLiteral("shimmer/%1/%2/%3").arg(shape).arg(m_shimmerColor.rgba(), 0, 16).arg(frames);
    const bool fresh = !band;
    if (fresh)
        band = node->band = new PictureNode;
    band->show(w, stripKey, [&] {
        const int gridRows = (frames + strip.columns - 1) / strip.columns;
        QImage img(strip.columns * (strip.frame.width() + 2), gridRows * (strip.frame.height() + 2),
                   QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        const qreal sx = strip.frame.width() / box.width(), sy = strip.frame.height() / box.height();
        for (int i = 0; i < frames; ++i) {
            const QRectF cell = strip.source(i);
            p.save();
            p.setClipRect(cell);
            p.translate(cell.topLeft());
            p.scale(sx, sy);
            paintBand(p, QRectF(QPointF(0, 0), box), m_radius, m_squareBottom, m_shimmerColor, qreal(i) / (frames - 1));
            p.restore();
        }
        return img;
    });
    if (fresh)
        node->appendChildNode(band);
    band->setRect(boundingRect());
    band->setSourceRect(strip.source(qMin(m_frame, frames - 1)));
    return node;
}

// ---------------------------------------------------------------- GradientText

GradientText::GradientText(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_colors = {QColor(0x63, 0x66, 0xF1), QColor(0x8B, 0x5C, 0xF6), QColor(0xD9, 0x46, 0xEF)};
    connect(this, &GradientText::changed, this, [this] { update(); });
    relayout();
}

void GradientText::setText(const QString &t) { if (t != m_text) { m_text = t; relayout(); emit changed(); } }
void GradientText::setFont(const QFont &f) { if (f != m_font) { m_font = f; relayout(); emit changed(); } }
void GradientText::setColors(const QVariantList &c) { if (c != m_colors) { m_colors = c; emit changed(); } }

void GradientText::relayout()
{
    const QFontMetricsF fm(m_font);
    setImplicitSize(std::ceil(fm.horizontalAdvance(m_text)), std::ceil(fm.height()));
}

void GradientText::paint(QPainter *painter)
{
    const QList<QColor> colors = colorList(m_colors);
    if (m_text.isEmpty() || colors.isEmpty())
        return;
    const QFontMetricsF fm(m_font);
    QPainterPath path;
    path.addText(QPointF(0, fm.ascent()), m_font, m_text);
    const QRectF bounds = path.boundingRect();
    QLinearGradient g(bounds.topLeft(), bounds.bottomRight());
    setStops(g, colors);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, g);
}
