#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSGSimpleTextureNode>
#include <QVariantList>
#include <functional>
#include <QtQml/qqmlregistration.h>

// A texture node showing the picture of a key. Every node of a window that shows the same
// picture uses one texture, which the last of them deletes: the pages of a carousel, a row of
// equal icons, cost one texture. Made and deleted on the render thread, like every node.
class PictureNode : public QSGSimpleTextureNode
{
public:
    PictureNode();
    ~PictureNode() override;
    // Shows the picture of `key`; `make` draws it only when no item has drawn it yet.
    void show(QQuickWindow *window, const QString &key, const std::function<QImage()> &make);
    // How many textures the picture nodes of `window` hold.
    static int textureCount(const QQuickWindow *window);

private:
    void release();
    const QQuickWindow *m_window = nullptr;
    QString m_key;
};

// Whether an item's picture is drawn now. A hidden item (the bottom bar of a wide window, a page
// not shown yet) keeps what it has and draws nothing new until it shows: items that update on
// `ItemVisibleHasChanged` catch up then.
bool drawsNow(const QQuickItem *item);

// A soft blurred shadow of a rounded box, drawn without graphical effects. The item is the box
// grown by `extent` on every side: anchor it with `anchors.fill: box; anchors.margins: -extent`.
// A plain texture node (not a painted item): wide shadows stay at half resolution on the GPU, and
// equal shadows share one image, so a screen of cards costs neither full-size buffers nor blurs.
class SoftShadow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY changed)
    Q_PROPERTY(qreal extent READ extent NOTIFY changed)

public:
    explicit SoftShadow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    qreal radius() const { return m_radius; }
    void setRadius(qreal r);
    qreal blur() const { return m_blur; }
    void setBlur(qreal b);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal y);
    // Room the blur needs around the box (three standard deviations plus the offset).
    qreal extent() const;
    // A blur radius as a Gaussian standard deviation, the usual design-tool conversion.
    static qreal sigmaFor(qreal blur) { return blur > 0 ? blur * 0.57735 + 0.5 : 0; }

    // The blurred alpha mask of a rounded box of the given size inside an image grown by `extent`.
    static QImage mask(QSize box, qreal radius, qreal blur, qreal offsetY, int extent);

    // How far in from each edge of the box the blurred corners reach: beyond it the shadow is
    // the same all along an edge.
    static int corner(qreal radius, qreal blur);

    // The mask tinted in `color` (premultiplied), shared by every shadow of the same shape and colour.
    static QImage tinted(QSize box, qreal radius, qreal blur, qreal offsetY, int extent, const QColor &color);

signals:
    void changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QColor m_color = QColor(0x63, 0x66, 0xF1, 26);
    qreal m_radius = 0;
    qreal m_blur = 20;
    qreal m_offsetY = 0;
};

// A rounded box filled with a linear gradient of evenly spaced colours, with an optional
// moving shimmer band clipped to the box. Scene-graph nodes, not a painted item: the fill is one
// picture shared by every equal box, and the shimmer is a strip of precomputed frames one device
// pixel apart, so a moving shimmer changes only which frame shows (no painting, no upload) and
// asks for a new frame only when the band has moved a whole pixel.
class GradientBox : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY changed)
    Q_PROPERTY(Direction direction READ direction WRITE setDirection NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(bool squareBottom READ squareBottom WRITE setSquareBottom NOTIFY changed)
    Q_PROPERTY(qreal shimmer READ shimmer WRITE setShimmer NOTIFY changed)
    Q_PROPERTY(QColor shimmerColor READ shimmerColor WRITE setShimmerColor NOTIFY changed)

public:
    enum Direction { Diagonal, Horizontal, Vertical };
    Q_ENUM(Direction)

    explicit GradientBox(QQuickItem *parent = nullptr);

    QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &c);
    Direction direction() const { return m_direction; }
    void setDirection(Direction d);
    qreal radius() const { return m_radius; }
    void setRadius(qreal r);
    bool squareBottom() const { return m_squareBottom; }
    void setSquareBottom(bool s);
    qreal shimmer() const { return m_shimmer; }
    void setShimmer(qreal s);
    QColor shimmerColor() const { return m_shimmerColor; }
    void setShimmerColor(const QColor &c);

    // The box's fill at `pixels` (its size times `dpr`), as painted before any shimmer.
    static QImage fill(QSizeF size, qreal dpr, const QList<QColor> &colors, Direction direction, qreal radius,
                       bool squareBottom);
    // The device pixel rows [first, first + count) of that fill.
    static QImage fillRows(QSizeF size, qreal dpr, const QList<QColor> &colors, Direction direction, qreal radius,
                           bool squareBottom, int first, int count);
    // The shimmer band alone at sweep position `at` (0..1), clipped to the box.
    static QImage shimmerFrame(QSizeF size, qreal dpr, qreal radius, bool squareBottom, const QColor &color, qreal at);
    // How many frames a sweep across a box of this size takes: one per device pixel of travel.
    static int shimmerFrames(QSizeF size, qreal dpr);
    // The device pixel rows at the top and at the bottom that a large opaque box draws apart
    // from its opaque middle; none (0, 0) where the box is drawn as one picture.
    struct Rows
    {
        int top = 0;
        int bottom = 0;
    };
    static Rows opaqueRows(QSizeF size, qreal dpr, const QList<QColor> &colors, qreal radius, bool squareBottom);

signals:
    void changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    int frameFor(qreal shimmer) const;

    QVariantList m_colors;
    Direction m_direction = Diagonal;
    qreal m_radius = 0;
    bool m_squareBottom = false;
    qreal m_shimmer = -1; // below 0: no shimmer; 0..1 sweeps left to right
    QColor m_shimmerColor = QColor(255, 255, 255, 97);
    int m_frame = -1;        // the shimmer frame the node should show, -1 none
};

// One run of text painted with a linear gradient laid over its own bounds.
class GradientText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY changed)

public:
    explicit GradientText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &t);
    QFont font() const { return m_font; }
    void setFont(const QFont &f);
    QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &c);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    void relayout();

    QString m_text;
    QFont m_font;
    QVariantList m_colors;
};
