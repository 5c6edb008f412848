#include "widgets/kit/svg_icon.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {
QByteArray sourceOf(const QString &name)
{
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

SvgIcon::SvgIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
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

bool SvgIcon::valid() const
{
    return safeName(m_name) && !sourceOf(m_name).isEmpty();
}

bool SvgIcon::safeName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_]+$"));
    return plain.match(name).hasMatch();
}

QByteArray SvgIcon::recoloured(const QString &name, const QColor &color)
{
    if (!safeName(name))
        return {};
    QByteArray text = sourceOf(name);
    const int at = text.indexOf("<svg");
    if (at < 0)
        return {};
    // The set's shapes carry no fill of their own, so a fill on the root colours all of them.
    const QByteArray fill = " fill=\"" + color.name(QColor::HexRgb).toLatin1() + "\" fill-opacity=\""
                            + QByteArray::number(color.alphaF(), 'f', 3) + "\"";
    text.insert(at + 4, fill);
    return text;
}

void SvgIcon::paint(QPainter *painter)
{
    const QByteArray svg = recoloured(m_name, m_color);
    if (svg.isEmpty() || width() <= 0 || height() <= 0)
        return;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return;
    const qreal edge = qMin(width(), height());
    renderer.render(painter, QRectF((width() - edge) / 2, (height() - edge) / 2, edge, edge));
}
