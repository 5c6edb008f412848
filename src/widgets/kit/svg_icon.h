#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// One icon of the shipped rounded set (qrc:/icons/<name>.svg), drawn in one colour at the
// window's pixel ratio. Icon.qml wraps it with a square size. Each name, colour and size is drawn
// once and shared by every icon that shows it.
class SvgIcon : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY nameChanged)

public:
    explicit SvgIcon(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool valid() const;

    // The icon drawn at `edge` device pixels square; a null image for an unknown name.
    static QImage picture(const QString &name, const QColor &color, int edge);

    // The icon's SVG text with every shape filled in `color`; empty for an unknown or unsafe name.
    static QByteArray recoloured(const QString &name, const QColor &color);
    // Only plain icon names reach the resource path.
    static bool safeName(const QString &name);

signals:
    void nameChanged();
    void colorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QString m_name;
    QColor m_color = Qt::black;
};
