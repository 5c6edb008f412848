/*
 * Checks the colour maths behind the theme: converting a QColor to hue, chroma and tone and back,
 * building tonal palettes from a seed, and placing scheme roles at fixed tones. Conversions are
 * compared with reference values within 0.05, round trips within one 8-bit channel step, and tones
 * by measuring the L* of each produced colour. kSeed is the same indigo that the theme tests pass
 * to generateColorScheme.
 */
#include "core/theme/color_scheme.h"

#include <QTest>
#include <cmath>

namespace {
const QColor kSeed(0x63, 0x66, 0xF1);

// Largest absolute difference over red, green and blue, with alpha ignored; #6366f1 against
// #6467f1 gives 1, which the tests accept as rounding.
int channelDistance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}
} // namespace

class ThemeColorSchemeTest : public QObject
{
    Q_OBJECT

private slots:
    // Reference CAM16 hue and chroma under the default viewing conditions, and L*.
    void hctOfKnownColours_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("chroma");
        QTest::addColumn<double>("tone");
        QTest::newRow("red") << QColor(0xFF, 0, 0) << 27.41 << 113.36 << 53.24;
        QTest::newRow("green") << QColor(0, 0xFF, 0) << 142.14 << 108.41 << 87.74;
        QTest::newRow("blue") << QColor(0, 0, 0xFF) << 282.76 << 87.23 << 32.30;
        // White still shows a small chroma of 2.87 in this model, so zero chroma isn't expected
        // for it; only black, below, has exactly zero.
        QTest::newRow("white") << QColor(0xFF, 0xFF, 0xFF) << 209.49 << 2.87 << 100.0;
        QTest::newRow("seed") << kSeed << 284.62 << 67.96 << 50.10;
    }
    void hctOfKnownColours()
    {
        QFETCH(QColor, color);
        QFETCH(double, hue);
        QFETCH(double, chroma);
        QFETCH(double, tone);
        const Hct h = hctFromColor(color);
        QVERIFY2(std::abs(h.hue - hue) < 0.05, qPrintable(QString::number(h.hue)));
        QVERIFY2(std::abs(h.chroma - chroma) < 0.05, qPrintable(QString::number(h.chroma)));
        QVERIFY2(std::abs(h.tone - tone) < 0.05, qPrintable(QString::number(h.tone)));
    }

    void blackHasNoChroma()
    {
        // Black is the edge case where chroma and tone are both exactly zero, compared without any
        // tolerance.
        const Hct h = hctFromColor(QColor(0, 0, 0));
        QCOMPARE(h.chroma, 0.0);
        QCOMPARE(h.tone, 0.0);
    }

    // Every colour in gamut comes back from its own hue, chroma and tone.
    void roundTripsThroughHct_data()
    {
        QTest::addColumn<QColor>("color");
        // Includes colours just inside black and white and a mid grey, along with theme colours of
        // several hues.
        for (const char *name : {"#6366f1", "#8b5cf6", "#d946ef", "#f97316", "#141a2e", "#0a0e1a", "#64748b",
                                 "#10b981", "#fde047", "#000001", "#fefefe", "#808080"})
            QTest::newRow(name) << QColor(QString::fromLatin1(name));
    }
    void roundTripsThroughHct()
    {
        QFETCH(QColor, color);
        const Hct h = hctFromColor(color);
        const QColor back = colorFromHct(h.hue, h.chroma, h.tone);
        // Allows a difference of 1 per channel for rounding back to 8 bits.
        QVERIFY2(channelDistance(back, color) <= 1, qPrintable(back.name() + " vs " + color.name()));
    }

    void seedPaletteAtFixedTones_data()
    {
        QTest::addColumn<int>("tone");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("10") << 10 << QColor(0x07, 0x00, 0x6C);
        QTest::newRow("40") << 40 << QColor(0x49, 0x4B, 0xD6);
        QTest::newRow("50") << 50 << QColor(0x63, 0x66, 0xF1); // the seed sits at its own tone
        QTest::newRow("80") << 80 << QColor(0xC0, 0xC1, 0xFF);
        QTest::newRow("90") << 90 << QColor(0xE1, 0xE0, 0xFF);
        // Tones 0 and 100 give pure black and pure white whatever the hue.
        QTest::newRow("0") << 0 << QColor(0, 0, 0);
        QTest::newRow("100") << 100 << QColor(0xFF, 0xFF, 0xFF);
    }
    void seedPaletteAtFixedTones()
    {
        QFETCH(int, tone);
        QFETCH(QColor, expected);
        const QColor got = CorePalettes::fromSeed(kSeed).primary.tone(tone);
        QVERIFY2(channelDistance(got, expected) <= 1, qPrintable(got.name()));
    }

    void palettesTakeTheirHueAndChromaFromTheSeed()
    {
        const CorePalettes p = CorePalettes::fromSeed(kSeed);
        const Hct s = hctFromColor(kSeed);
        // Compared exactly: the primary palette keeps the seed's hue and chroma as computed, with
        // no further adjustment.
        QCOMPARE(p.primary.hue(), s.hue);
        QCOMPARE(p.primary.chroma(), s.chroma); // above the floor of 48
        // The other palettes use fixed chromas (16, 24, 4 and 8) whatever the seed, and the
        // tertiary hue is the seed's hue plus 60.
        QCOMPARE(p.secondary.chroma(), 16.0);
        QCOMPARE(p.tertiary.hue(), s.hue + 60);
        QCOMPARE(p.tertiary.chroma(), 24.0);
        QCOMPARE(p.neutral.chroma(), 4.0);
        QCOMPARE(p.neutralVariant.chroma(), 8.0);
        // The error palette has a fixed hue of 25 and chroma of 84, independent of the seed.
        QCOMPARE(p.error.hue(), 25.0);
        QCOMPARE(p.error.chroma(), 84.0);
        // A dull seed still gets a lively primary.
        QCOMPARE(CorePalettes::fromSeed(QColor(0x64, 0x74, 0x8B)).primary.chroma(), 48.0);
    }

    // Tone is the one coordinate that never gives way, even where the gamut is thin.
    void everyToneHasItsLightness_data()
    {
        QTest::addColumn<QColor>("seed");
        QTest::newRow("indigo") << kSeed;
        QTest::newRow("orange") << QColor(0xF9, 0x73, 0x16);
        QTest::newRow("yellow") << QColor(0xFD, 0xE0, 0x47);
        QTest::newRow("slate") << QColor(0x64, 0x74, 0x8B);
    }
    void everyToneHasItsLightness()
    {
        QFETCH(QColor, seed);
        const CorePalettes p = CorePalettes::fromSeed(seed);
        // Covers all 101 integer tones of each of the six palettes: the L* of each produced colour
        // must lie within 0.5 of the tone asked for.
        for (const TonalPalette &pal : {p.primary, p.secondary, p.tertiary, p.neutral, p.neutralVariant, p.error})
            for (int t = 0; t <= 100; ++t) {
                const double l = lstarFromColor(pal.tone(t));
                QVERIFY2(std::abs(l - t) <= 0.5, qPrintable(QStringLiteral("tone %1 of hue %2: L* %3")
                                                                .arg(t).arg(pal.hue()).arg(l)));
            }
    }

    // In gamut the palette keeps its hue and chroma; past the gamut chroma gives way, hue holds.
    void paletteKeepsHueAndClipsChroma()
    {
        // Built straight from the seed's hue and chroma, without a seed colour.
        const TonalPalette pal(284.62, 67.96);
        const Hct mid = hctFromColor(pal.tone(50));
        QVERIFY(std::abs(mid.chroma - 67.96) < 1.0);
        const Hct pale = hctFromColor(pal.tone(95));
        // At tone 95 the colour is too light to hold a chroma of 68, so chroma drops below 20
        // while hue stays within 3 degrees.
        QVERIFY(pale.chroma < 20);
        QVERIFY(std::abs(pale.hue - 284.62) < 3);
    }

    void rolesSitAtTheirTones_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("tone");
        // Each entry is a role name, its light tone and its dark tone; shadow is 0 in both, so it
        // is black either way.
        const QList<std::tuple<const char *, int, int>> roles = {
            {"primary", 40, 80},          {"onPrimary", 100, 20},         {"primaryContainer", 90, 30},
            {"onPrimaryContainer", 10, 90}, {"secondary", 40, 80},        {"tertiaryContainer", 90, 30},
            {"error", 40, 80},            {"onErrorContainer", 10, 90},   {"surface", 99, 10},
            {"onSurface", 10, 90},        {"surfaceVariant", 90, 30},     {"onSurfaceVariant", 30, 80},
            {"outline", 50, 60},          {"outlineVariant", 80, 30},     {"inverseSurface", 20, 90},
            {"onInverseSurface", 95, 20}, {"inversePrimary", 80, 40},     {"shadow", 0, 0},
        };
        // Each role gives two rows, one per brightness.
        for (const auto &[name, light, dark] : roles) {
            QTest::addRow("light %s", name) << false << QString::fromLatin1(name) << light;
            QTest::addRow("dark %s", name) << true << QString::fromLatin1(name) << dark;
        }
    }
    void rolesSitAtTheirTones()
    {
        QFETCH(bool, dark);
        QFETCH(QString, role);
        QFETCH(int, tone);
        const ColorScheme s = generateColorScheme(kSeed, dark);
        const QHash<QString, QColor> byName = {
            {"primary", s.primary},
            {"onPrimary", s.onPrimary},
            {"primaryContainer", s.primaryContainer},
            {"onPrimaryContainer", s.onPrimaryContainer},
            {"secondary", s.secondary},
            {"tertiaryContainer", s.tertiaryContainer},
            {"error", s.error},
            {"onErrorContainer", s.onErrorContainer},
            {"surface", s.surface},
            {"onSurface", s.onSurface},
            {"surfaceVariant", s.surfaceVariant},
            {"onSurfaceVariant", s.onSurfaceVariant},
            {"outline", s.outline},
            {"outlineVariant", s.outlineVariant},
            {"inverseSurface", s.inverseSurface},
            {"onInverseSurface", s.onInverseSurface},
            {"inversePrimary", s.inversePrimary},
            {"shadow", s.shadow},
        };
        // Fails clearly if a data row names a role missing from the map, instead of measuring a
        // default QColor.
        QVERIFY(byName.contains(role));
        const double l = lstarFromColor(byName.value(role));
        QVERIFY2(std::abs(l - tone) <= 0.5, qPrintable(QString::number(l)));
        QCOMPARE(s.dark, dark);
        // surfaceTint equals primary in both brightnesses.
        QCOMPARE(s.surfaceTint, s.primary);
    }

    // The error palette is fixed whatever the seed.
    void errorRolesAreFixed()
    {
        const ColorScheme light = generateColorScheme(kSeed, false);
        // The dark check uses a different seed and brightness, which shows the error roles ignore
        // the seed.
        const ColorScheme dark = generateColorScheme(QColor(0x10, 0xB9, 0x81), true);
        QVERIFY2(channelDistance(light.error, QColor(0xBA, 0x1A, 0x1A)) <= 1, qPrintable(light.error.name()));
        QVERIFY2(channelDistance(light.errorContainer, QColor(0xFF, 0xDA, 0xD6)) <= 1,
                 qPrintable(light.errorContainer.name()));
        QVERIFY2(channelDistance(dark.error, QColor(0xFF, 0xB4, 0xAB)) <= 1, qPrintable(dark.error.name()));
    }

    void accentRolesFollowTheSeedHue()
    {
        const Hct seed = hctFromColor(kSeed);
        for (bool dark : {false, true}) {
            const ColorScheme s = generateColorScheme(kSeed, dark);
            QVERIFY(std::abs(hctFromColor(s.primary).hue - seed.hue) < 2);
            QVERIFY(std::abs(hctFromColor(s.secondary).hue - seed.hue) < 3);
            // fmod keeps the seed hue plus 60 within [0, 360); for this seed 284.62 + 60 = 344.62,
            // so no wrap is needed.
            QVERIFY(std::abs(hctFromColor(s.tertiary).hue - std::fmod(seed.hue + 60, 360)) < 3);
        }
    }
};

// No GUI application is needed, because these tests only do colour maths on QColor values.
QTEST_GUILESS_MAIN(ThemeColorSchemeTest)
#include "test_theme_color_scheme.moc"
