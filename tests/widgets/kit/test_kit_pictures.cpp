#include "widgets/kit/paint_items.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

// The kit's scene-graph pictures against the same picture painted whole: a stretched shadow and
// a shimmer frame must look exactly like what they stand for.
namespace {
struct Scene
{
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;

    QQuickItem *load(const QByteArray &qml, QSize size)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/Orvinta/widgets/kit/PictureTest.qml")));
        if (component.isError()) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        root.reset(component.create());
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item)
            return nullptr;
        window = std::make_unique<QQuickWindow>();
        window->setColor(Qt::white);
        item->setParentItem(window->contentItem());
        window->resize(size);
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) ? item : nullptr;
    }
};

// The largest difference of any channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b, QPoint *where = nullptr)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            const int d = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))), qAbs(qBlue(p) - qBlue(q)));
            if (d > most) {
                most = d;
                if (where)
                    *where = QPoint(col, row);
            }
        }
    }
    return most;
}

// Where a picture is not white: how far a shadow reaches.
QRect tinted(const QImage &image)
{
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    QRect seen;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != qRgb(255, 255, 255))
                seen |= QRect(col, row, 1, 1);
    return seen;
}

QImage onWhite(QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(p);
    return img;
}
// The colours a box was given, as its fill reads them.
QList<QColor> colorsOf(const GradientBox &box)
{
    QList<QColor> colors;
    for (const QVariant &c : box.colors())
        colors << c.value<QColor>();
    return colors;
}
} // namespace

class KitPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    // A long edge's shadow is a small blur stretched in the middle; it must match the blur of
    // the whole box to within what scaling a half-resolution picture rounds.
    void stretchedShadowMatchesTheWholeBlur_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("blur");
        QTest::addColumn<qreal>("offsetY");
        QTest::addColumn<QColor>("color");
        const QColor half = QColor::fromRgbF(0.39f, 0.4f, 0.95f, 0.5f);
        QTest::newRow("card, both ways") << QSize(420, 220) << 22.0 << 30.0 << 12.0 << half;
        QTest::newRow("short card, across only") << QSize(420, 84) << 22.0 << 30.0 << 12.0 << half;
        QTest::newRow("header bar, no corners") << QSize(500, 72) << 0.0 << 18.0 << 4.0 << half;
        QTest::newRow("tall, down only") << QSize(60, 300) << 13.0 << 16.0 << 6.0 << half;
        QTest::newRow("upwards") << QSize(300, 90) << 0.0 << 20.0 << -4.0 << half;
        QTest::newRow("small tile, whole") << QSize(46, 46) << 13.8 << 18.4 << 7.4 << half;
        QTest::newRow("short card, faint") << QSize(376, 84) << 22.0 << 30.0 << 12.0 << QColor(0x63, 0x66, 0xF1, 26);
        QTest::newRow("short card, dark") << QSize(376, 84) << 22.0 << 30.0 << 12.0 << QColor::fromRgbF(0, 0, 0, 0.45f);
    }
    void stretchedShadowMatchesTheWholeBlur()
    {
        QFETCH(QSize, box);
        QFETCH(qreal, radius);
        QFETCH(qreal, blur);
        QFETCH(qreal, offsetY);
        QFETCH(QColor, color);
        Scene s;
        const QByteArray qml = QStringLiteral("import QtQuick\nimport Orvinta\nSoftShadow { radius: %1; blur: %2; offsetY: %3;"
                                              " color: \"%4\" }")
                                   .arg(radius).arg(blur).arg(offsetY).arg(color.name(QColor::HexArgb)).toUtf8();
        QQuickItem *item = s.load(qml, QSize(box.width() + 200, box.height() + 200));
        QVERIFY(item);
        auto *shadow = qobject_cast<SoftShadow *>(item);
        const int ext = int(shadow->extent());
        item->setSize(QSizeF(box.width() + 2 * ext, box.height() + 2 * ext));
        QTRY_VERIFY(s.window->grabWindow().pixelColor(ext + box.width() / 2, ext + box.height() / 2) != QColor(Qt::white));
        const QImage seen = s.window->grabWindow();
        const QImage whole = SoftShadow::tinted(box, radius, blur, offsetY, ext, shadow->color());
        const QImage expected = onWhite(seen.size(), [&](QPainter &p) {
            p.drawImage(QRectF(0, 0, box.width() + 2 * ext, box.height() + 2 * ext), whole);
        });
        QPoint where;
        const int diff = largestDifference(seen, expected, &where);
        QVERIFY2(diff <= 3, qPrintable(QStringLiteral("differs by %1 at %2,%3").arg(diff).arg(where.x()).arg(where.y())));
        // Only the blur's fully transparent tail is left out: the shadow reaches as far.
        const QRect reach = tinted(seen), wholeReach = tinted(expected);
        QVERIFY2(qAbs(reach.left() - wholeReach.left()) <= 1 && qAbs(reach.right() - wholeReach.right()) <= 1
                     && qAbs(reach.top() - wholeReach.top()) <= 1 && qAbs(reach.bottom() - wholeReach.bottom()) <= 1,
                 qPrintable(QStringLiteral("reaches %1,%2 %3x%4, not %5,%6 %7x%8")
                                .arg(reach.x()).arg(reach.y()).arg(reach.width()).arg(reach.height())
                                .arg(wholeReach.x()).arg(wholeReach.y()).arg(wholeReach.width()).arg(wholeReach.height())));
    }

    // The shimmer shows the precomputed frame of its position: the band painted over the fill.
    void shimmerShowsTheBandAtItsPosition_data()
    {
        QTest::addColumn<qreal>("at");
        QTest::newRow("entering") << 0.1;
        QTest::newRow("middle") << 0.5;
        QTest::newRow("leaving") << 0.83;
    }
    void shimmerShowsTheBandAtItsPosition()
    {
        QFETCH(qreal, at);
        Scene s;
        QQuickItem *item = s.load(QStringLiteral("import QtQuick\nimport Orvinta\nGradientBox { width: 56; height: 56; radius: 17;"
                                                 " shimmer: %1; shimmerColor: Qt.rgba(1, 1, 1, 0.38) }").arg(at).toUtf8(),
                                  QSize(80, 80));
        QVERIFY(item);
        auto *box = qobject_cast<GradientBox *>(item);
        QTRY_VERIFY(s.window->grabWindow().pixelColor(28, 28) != QColor(Qt::white));
        const QImage seen = s.window->grabWindow();
        const QList<QColor> colors = colorsOf(*box);
        const int frames = GradientBox::shimmerFrames(QSizeF(56, 56), 1);
        const qreal shown = std::round(at * (frames - 1)) / (frames - 1);
        const QImage expected = onWhite(seen.size(), [&](QPainter &p) {
            p.drawImage(0, 0, GradientBox::fill(QSizeF(56, 56), 1, colors, GradientBox::Diagonal, 17, false));
            p.drawImage(0, 0, GradientBox::shimmerFrame(QSizeF(56, 56), 1, 17, false, box->shimmerColor(), shown));
        });
        QPoint where;
        const int diff = largestDifference(seen, expected, &where);
        QVERIFY2(diff <= 2, qPrintable(QStringLiteral("differs by %1 at %2,%3").arg(diff).arg(where.x()).arg(where.y())));
        // And the band is really there: the same box without it is darker in the band's path.
        const QImage plain = onWhite(seen.size(), [&](QPainter &p) {
            p.drawImage(0, 0, GradientBox::fill(QSizeF(56, 56), 1, colors, GradientBox::Diagonal, 17, false));
        });
        QVERIFY(largestDifference(seen, plain) > 20);
    }

    // A hidden picture is not drawn; it appears as soon as an ancestor shows it.
    void hiddenPicturesAppearWhenShown()
    {
        Scene s;
        QQuickItem *item = s.load("import QtQuick\nimport Orvinta\nItem { visible: false\n"
                                  "  SoftShadow { x: 0; y: 0; width: 200; height: 120; radius: 12; blur: 20; color: 'black' }\n"
                                  "  GradientBox { x: 220; y: 20; width: 60; height: 60; radius: 10 }\n"
                                  "  Icon { x: 300; y: 20; size: 40; name: 'add'; color: 'black' } }",
                                  QSize(360, 140));
        QVERIFY(item);
        QTest::qWait(100);
        const QImage hidden = s.window->grabWindow();
        QCOMPARE(hidden.pixelColor(100, 60), QColor(Qt::white));
        QCOMPARE(hidden.pixelColor(250, 50), QColor(Qt::white));
        item->setVisible(true);
        QTRY_VERIFY(s.window->grabWindow().pixelColor(100, 60) != QColor(Qt::white));
        const QImage shown = s.window->grabWindow();
        QVERIFY(shown.pixelColor(250, 50) != QColor(Qt::white));
        QVERIFY(shown.pixelColor(320, 40).lightness() < 128); // the plus's centre
    }

    // However often icons and shadows change between two frames, the next frame shows their
    // last look.
    void picturesShowTheirLastLook_data()
    {
        QTest::addColumn<QStringList>("colors");
        QTest::newRow("one change") << QStringList{"#ff0000"};
        QTest::newRow("several") << QStringList{"#ff0000", "#00ff00", "#0000ff"};
        QTest::newRow("back to the first") << QStringList{"#ff0000", "#000000"};
    }
    void picturesShowTheirLastLook()
    {
        QFETCH(QStringList, colors);
        Scene s;
        QQuickItem *item = s.load("import QtQuick\nimport Orvinta\nItem {\n"
                                  "  SoftShadow { objectName: 'shadow'; width: 120; height: 120; radius: 8; blur: 10;"
                                  " color: '#000000' }\n"
                                  "  Icon { objectName: 'icon'; x: 140; size: 40; name: 'add'; color: '#000000' } }",
                                  QSize(200, 130));
        QVERIFY(item);
        QQuickWindow *w = s.window.get();
        QTRY_VERIFY(w->grabWindow().pixelColor(160, 20).lightness() < 128); // the plus's centre
        auto *shadow = item->findChild<QQuickItem *>(QStringLiteral("shadow"));
        auto *icon = item->findChild<QQuickItem *>(QStringLiteral("icon"));
        QVERIFY(shadow && icon);
        for (const QString &c : colors) {
            shadow->setProperty("color", QColor(c));
            icon->setProperty("color", QColor(c));
            icon->setProperty("size", icon->property("size").toInt() + 2);
        }
        const QColor last(colors.last());
        auto colorAt = [w](QPoint p) { return w->grabWindow().pixelColor(p); };
        const int edge = icon->property("size").toInt();
        const QPoint iconCentre(140 + edge / 2, edge / 2), shadowCentre(60, 60);
        QTRY_COMPARE(colorAt(iconCentre).rgb(), last.rgb());
        QCOMPARE(colorAt(shadowCentre).rgb(), last.rgb());
    }

    // Equal pictures of one window share one texture, which goes with the last of them; each
    // still draws where it stands.
    void equalPicturesShareOneTexture()
    {
        Scene s;
        QQuickItem *item = s.load("import QtQuick\nimport Orvinta\nItem {\n"
                                  "  Repeater { objectName: 'boxes'; model: 3\n"
                                  "    GradientBox { x: index * 70; width: 60; height: 60; radius: 10; colors: ['red', 'blue'] } }\n"
                                  "  GradientBox { objectName: 'other'; x: 210; width: 60; height: 40; colors: ['red', 'blue'] }\n"
                                  "  Icon { objectName: 'icon'; x: 280; size: 40; name: 'add'; color: 'black' } }",
                                  QSize(340, 70));
        QVERIFY(item);
        QQuickWindow *w = s.window.get();
        QTRY_COMPARE(PictureNode::textureCount(w), 3); // the boxes' one, the other box's, the icon's
        const QImage shown = w->grabWindow();
        for (int x : {5, 75, 145})
            QCOMPARE(shown.pixelColor(x + 25, 30), shown.pixelColor(30, 30));
        QVERIFY(shown.pixelColor(30, 30) != QColor(Qt::white));

        QObject *repeater = item->findChild<QObject *>(QStringLiteral("boxes"));
        QVERIFY(repeater);
        repeater->setProperty("model", 1); // two of the three go: the picture stays
        w->update();
        QTest::qWait(50);
        QCOMPARE(PictureNode::textureCount(w), 3);
        QCOMPARE(w->grabWindow().pixelColor(30, 30), shown.pixelColor(30, 30));
        // Nodes of removed items are deleted at the window's next frame.
        auto countAfterFrame = [w] {
            w->update();
            return PictureNode::textureCount(w);
        };
        repeater->setProperty("model", 0); // the last goes: so does its texture
        QTRY_COMPARE(countAfterFrame(), 2);
        s.root.reset();
        QTRY_COMPARE(countAfterFrame(), 0);
    }

    // A looping sweep sets its position every animation tick; the window draws a new frame only
    // when the band has moved to another frame of the strip.
    void shimmerRedrawsOnlyWhenTheBandMoves()
    {
        Scene s;
        QQuickItem *item = s.load("import QtQuick\nimport Orvinta\nGradientBox { width: 46; height: 46; radius: 14; shimmer: 0.5 }",
                                  QSize(60, 60));
        QVERIFY(item);
        auto *box = qobject_cast<GradientBox *>(item);
        int frames = 0;
        QObject::connect(s.window.get(), &QQuickWindow::frameSwapped, s.window.get(), [&] { ++frames; });
        QTest::qWait(100);
        frames = 0;
        const int steps = GradientBox::shimmerFrames(QSizeF(46, 46), s.window->effectiveDevicePixelRatio()) - 1;
        const qreal onFrame = std::floor(steps / 2.0) / steps;
        box->setShimmer(onFrame);
        QTest::qWait(100);
        frames = 0;
        // A third of a step either way stays on the same frame.
        box->setShimmer(onFrame + 0.3 / steps);
        box->setShimmer(onFrame - 0.3 / steps);
        QTest::qWait(100);
        QCOMPARE(frames, 0);
        box->setShimmer(onFrame + 1.0 / steps);
        QTRY_VERIFY(frames > 0);
        // Leaving the sweep (below 0) removes the band at once.
        frames = 0;
        box->setShimmer(-1);
        QTRY_VERIFY(frames > 0);
    }

    // A sweep that pauses shows the plain fill, and the next sweep shows its band again.
    void shimmerPausesAndComesBack()
    {
        Scene s;
        QQuickItem *item = s.load("import QtQuick\nimport Orvinta\nGradientBox { width: 56; height: 56; radius: 17;"
                                  " shimmer: 0.5; shimmerColor: Qt.rgba(1, 1, 1, 0.38) }",
                                  QSize(80, 80));
        QVERIFY(item);
        auto *box = qobject_cast<GradientBox *>(item);
        QTRY_VERIFY(s.window->grabWindow().pixelColor(28, 28) != QColor(Qt::white));
        const QImage banded = s.window->grabWindow();
        const QList<QColor> colors = colorsOf(*box);
        const QImage plain = onWhite(banded.size(), [&](QPainter &p) {
            p.drawImage(0, 0, GradientBox::fill(QSizeF(56, 56), 1, colors, GradientBox::Diagonal, 17, false));
        });
        QVERIFY(largestDifference(banded, plain) > 20);
        box->setShimmer(-1);
        QTRY_VERIFY(largestDifference(s.window->grabWindow(), plain) <= 2);
        box->setShimmer(0.5);
        QTRY_VERIFY(largestDifference(s.window->grabWindow(), banded) <= 2);
    }

    // Which boxes draw an opaque middle apart: large ones of opaque colours on whole pixels.
    void opaqueMiddleIsKeptForLargeOpaqueBoxes_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QString>("second");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("squareBottom");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::newRow("card") << QSizeF(600, 200) << 1.0 << "#8B5CF6" << 24.0 << false << 25 << 25;
        QTest::newRow("square bottom") << QSizeF(600, 200) << 1.0 << "#8B5CF6" << 24.0 << true << 25 << 0;
        QTest::newRow("no radius") << QSizeF(600, 200) << 1.0 << "#8B5CF6" << 0.0 << false << 0 << 0;
        QTest::newRow("twice the pixels") << QSizeF(600, 200) << 2.0 << "#8B5CF6" << 24.0 << false << 49 << 49;
        QTest::newRow("radius beyond half") << QSizeF(600, 200) << 1.0 << "#8B5CF6" << 300.0 << false << 0 << 0;
        QTest::newRow("translucent colour") << QSizeF(600, 200) << 1.0 << "#808B5CF6" << 24.0 << false << 0 << 0;
        QTest::newRow("part of a pixel") << QSizeF(600.5, 200) << 1.0 << "#8B5CF6" << 24.0 << false << 0 << 0;
        QTest::newRow("small") << QSizeF(56, 56) << 1.0 << "#8B5CF6" << 17.0 << false << 0 << 0;
    }
    void opaqueMiddleIsKeptForLargeOpaqueBoxes()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, dpr);
        QFETCH(QString, second);
        QFETCH(qreal, radius);
        QFETCH(bool, squareBottom);
        QFETCH(int, top);
        QFETCH(int, bottom);
        const QList<QColor> colors{QColor(0x63, 0x66, 0xF1), QColor(second)};
        const GradientBox::Rows rows = GradientBox::opaqueRows(size, dpr, colors, radius, squareBottom);
        // "no radius" draws as one picture too: the whole box is opaque, but rows of 0 say so.
        QCOMPARE(rows.top, top);
        QCOMPARE(rows.bottom, bottom);
        if (top == 0)
            return;
        // Every pixel of the middle is opaque in the fill, so drawing it without alpha changes nothing.
        const QImage all = GradientBox::fill(size, dpr, colors, GradientBox::Diagonal, radius, squareBottom);
        for (int y = rows.top; y < all.height() - rows.bottom; ++y)
            for (int x = 0; x < all.width(); ++x)
                QVERIFY2(qAlpha(all.pixel(x, y)) == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // And the rounded rows painted on their own are those rows of the fill.
        const auto rowsOf = [&](int first, int count) {
            return GradientBox::fillRows(size, dpr, colors, GradientBox::Diagonal, radius, squareBottom, first, count);
        };
        const QImage head = rowsOf(0, rows.top + 1);
        QCOMPARE(head.size(), QSize(all.width(), rows.top + 1));
        QVERIFY(largestDifference(head, all.copy(0, 0, all.width(), rows.top + 1)) <= 1);
        const int tail = all.height() - rows.bottom - 1;
        QVERIFY(largestDifference(rowsOf(tail, rows.bottom + 1), all.copy(0, tail, all.width(), rows.bottom + 1)) <= 1);
    }

    // Drawn in three parts, a large box looks exactly like its fill, also where it stands between
    // pixels, with and without a square bottom and under a sweep.
    void largeBoxLooksLikeItsFill_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("squareBottom");
        QTest::addColumn<qreal>("shimmer");
        QTest::newRow("on pixels") << QPointF(10, 10) << false << -1.0;
        QTest::newRow("square bottom") << QPointF(10, 10) << true << -1.0;
        QTest::newRow("between pixels") << QPointF(10.5, 10.25) << false << -1.0;
        QTest::newRow("under a sweep") << QPointF(10, 10) << false << 0.4;
    }
    void largeBoxLooksLikeItsFill()
    {
        QFETCH(QPointF, at);
        QFETCH(bool, squareBottom);
        QFETCH(qreal, shimmer);
        Scene s;
        QQuickItem *item = s.load(QStringLiteral("import QtQuick\nimport Orvinta\nGradientBox { x: %1; y: %2; width: 400; height: 180;"
                                                 " radius: 24; squareBottom: %3; shimmer: %4 }")
                                      .arg(at.x()).arg(at.y()).arg(squareBottom ? "true" : "false").arg(shimmer).toUtf8(),
                                  QSize(420, 200));
        QVERIFY(item);
        auto *box = qobject_cast<GradientBox *>(item);
        QVERIFY(GradientBox::opaqueRows(QSizeF(400, 180), s.window->effectiveDevicePixelRatio(), {QColor(0x63, 0x66, 0xF1)},
                                        24, squareBottom).top > 0);
        QTRY_VERIFY(s.window->grabWindow().pixelColor(200, 100) != QColor(Qt::white));
        const QImage seen = s.window->grabWindow();
        const QList<QColor> colors = colorsOf(*box);
        const QImage expected = onWhite(seen.size(), [&](QPainter &p) {
            p.translate(at);
            p.drawImage(0, 0, GradientBox::fill(QSizeF(400, 180), 1, colors, GradientBox::Diagonal, 24, squareBottom));
            if (shimmer >= 0) {
                const int frames = GradientBox::shimmerFrames(QSizeF(400, 180), 1);
                const qreal shown = std::round(shimmer * (frames - 1)) / (frames - 1);
                p.drawImage(0, 0, GradientBox::shimmerFrame(QSizeF(400, 180), 1, 24, squareBottom, box->shimmerColor(), shown));
            }
        });
        // Between pixels the outline's pixels are the rasteriser's to round: there the seams are
        // compared between the corners.
        const QRect compared = at == at.toPoint() ? seen.rect()
                                                  : QRectF(at, QSizeF(400, 180)).toAlignedRect().adjusted(26, 1, -26, -1);
        QPoint where;
        const int diff = largestDifference(seen.copy(compared), expected.copy(compared), &where);
        QVERIFY2(diff <= 2, qPrintable(QStringLiteral("differs by %1 at %2,%3").arg(diff).arg(where.x()).arg(where.y())));
    }
};

QTEST_MAIN(KitPicturesTest)
#include "test_kit_pictures.moc"
