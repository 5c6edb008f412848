#pragma once

#include <QColor>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <functional>

// Reads a shown window the way its pixels come out: walks the item tree, finds what is drawn under
// a point, measures contrast. For rules that hold over every screen (hints, rows).
namespace scan {

// Every item under `root` (the item tree, where list delegates live), depth first.
inline void walk(QQuickItem *root, const std::function<void(QQuickItem *)> &visit)
{
    if (!root)
        return;
    visit(root);
    for (QQuickItem *child : root->childItems())
        walk(child, visit);
}

// A QML type of the module by its file name: "AppTextField" matches AppTextField_QMLTYPE_12.
inline bool isType(const QObject *o, const char *qmlName)
{
    const QByteArray cls = o->metaObject()->className();
    const QByteArray want(qmlName);
    return cls == want || cls.startsWith(want + "_QMLTYPE_") || cls.startsWith(want + "_QML_");
}

inline double opacityOf(QQuickItem *item)
{
    double op = 1;
    for (QQuickItem *i = item; i; i = i->parentItem())
        op *= i->opacity();
    return op;
}

inline QRectF sceneRect(QQuickItem *item)
{
    return QRectF(item->mapToScene(QPointF(0, 0)), item->mapToScene(QPointF(item->width(), item->height())))
        .normalized();
}

inline QColor over(const QColor &top, double alpha, const QColor &bottom)
{
    const double a = std::clamp(alpha, 0.0, 1.0);
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The contrast ratio of two opaque colours (1 to 21).
inline double contrast(const QColor &a, const QColor &b)
{
    auto lum = [](const QColor &c) {
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double l1 = lum(a), l2 = lum(b);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

namespace detail {
inline void blendRect(QQuickItem *item, QPointF p, QColor &bg)
{
    if (!item->inherits("QQuickRectangle") || !sceneRect(item).contains(p))
        return;
    const QJSValue gradient = item->property("gradient").value<QJSValue>();
    if (!gradient.isUndefined() && !gradient.isNull())
        return;
    const QColor c = item->property("color").value<QColor>();
    bg = over(c, c.alphaF() * opacityOf(item), bg);
}

// Paints `item` in stacking order until `target` is reached; true once it is.
inline bool paintUntil(QQuickItem *item, QQuickItem *target, QPointF p, QColor &bg)
{
    if (!item->isVisible())
        return false;
    if (item == target) {
        if (auto *own = item->property("background").value<QQuickItem *>(); own && own->isVisible())
            blendRect(own, p, bg);
        return true;
    }
    QList<QQuickItem *> kids = item->childItems();
    std::stable_sort(kids.begin(), kids.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *k : kids)
        if (k->z() < 0 && paintUntil(k, target, p, bg))
            return true;
    blendRect(item, p, bg);
    for (QQuickItem *k : kids)
        if (k->z() >= 0 && paintUntil(k, target, p, bg))
            return true;
    return false;
}
} // namespace detail

// The colour drawn under `target` at scene point `p`: the window's colour with every plain
// Rectangle painted before the target that covers `p` blended on top, in stacking order.
inline QColor backgroundAt(QQuickWindow *window, QQuickItem *target, QPointF p)
{
    QColor bg = window->color();
    bg.setAlphaF(1);
    detail::paintUntil(window->contentItem(), target, p, bg);
    return bg;
}

} // namespace scan
