#include "widgets/kit/paint_items.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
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
        divide.resize(size_t(255 * width + 1));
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
} // namespace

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

QSGNode *SoftShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    const int ext = int(extent());
    const QSize box(int(width()) - 2 * ext, int(height()) - 2 * ext);
    if (box.width() <= 0 || box.height() <= 0 || m_color.alpha() == 0 || !window()) {
        delete node;
        m_textureKey.clear();
        return nullptr;
    }
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6")
                            .arg(box.width()).arg(box.height()).arg(m_radius).arg(m_blur).arg(m_offsetY)
                            .arg(m_color.rgba(), 0, 16);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    if (key != m_textureKey || !node->texture()) {
        const QImage image = tinted(box, m_radius, m_blur, m_offsetY, ext, m_color);
        node->setTexture(window()->createTextureFromImage(image));
        m_textureKey = key;
    }
    node->setRect(QRectF(0, 0, width(), height()));
    return node;
}

// ---------------------------------------------------------------- GradientBox

GradientBox::GradientBox(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_colors = {QColor(0x63, 0x66, 0xF1), QColor(0x8B, 0x5C, 0xF6), QColor(0xD9, 0x46, 0xEF)};
    connect(this, &GradientBox::changed, this, [this] { update(); });
}

void GradientBox::setColors(const QVariantList &c) { if (c != m_colors) { m_colors = c; emit changed(); } }
void GradientBox::setDirection(Direction d) { if (d != m_direction) { m_direction = d; emit changed(); } }
void GradientBox::setRadius(qreal r) { if (r != m_radius) { m_radius = r; emit changed(); } }
void GradientBox::setSquareBottom(bool s) { if (s != m_squareBottom) { m_squareBottom = s; emit changed(); } }
void GradientBox::setShimmer(qreal s) { if (s != m_shimmer) { m_shimmer = s; emit changed(); } }
void GradientBox::setShimmerColor(const QColor &c) { if (c != m_shimmerColor) { m_shimmerColor = c; emit changed(); } }

void GradientBox::paint(QPainter *painter)
{
    const QRectF r(0, 0, width(), height());
    const QList<QColor> colors = colorList(m_colors);
    if (r.isEmpty() || colors.isEmpty())
        return;
    QPointF end = m_direction == Diagonal ? r.bottomRight() : m_direction == Horizontal ? r.topRight() : r.bottomLeft();
    QLinearGradient g(r.topLeft(), end);
    setStops(g, colors);
    const QPainterPath path = roundedBox(r, m_radius, m_squareBottom);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->fillPath(path, g);
    if (m_shimmer >= 0) {
        // A slanted band that starts left of the box and leaves on the right.
        const qreal band = r.width() * 0.45;
        const qreal x = -band + m_shimmer * (r.width() + band);
        QLinearGradient s(QPointF(x, 0), QPointF(x + band, r.height() * 0.35));
        QColor clear = m_shimmerColor;
        clear.setAlpha(0);
        s.setColorAt(0, clear);
        s.setColorAt(0.5, m_shimmerColor);
        s.setColorAt(1, clear);
        painter->setClipPath(path);
        painter->fillRect(r, s);
    }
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
