/*
 * Checks the app's light and dark theme tables, the mode state that picks between them, and the
 * animated colour object that views read. Table tests look up a colour by name through a
 * member-pointer map (colorFields and colorOf) on AppTheme::light() and dark(), comparing RGB
 * exactly and alpha within a tolerance. Mode tests call ThemeModeState::setMode and then spin the
 * event loop until ThemeColors::darkness reaches 0 or 1, because a switch eases over time rather
 * than jumping. Font tests depend on initTestCase having registered the fonts before any lookup by
 * family and weight.
 */
#include "core/provider_scope.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode.h"
#include "support/sync_await.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {
using ColorField = QColor AppThemeData::*;

// Maps a field name to a pointer to a QColor member of AppThemeData, so data rows can name a
// colour as a plain string; the nested scheme.* names are not in this map and colorOf handles them
// itself.
const QHash<QString, ColorField> &colorFields()
{
    // Function-local static: the map is built on the first call and reused by every later row.
    static const QHash<QString, ColorField> fields = {
        {"pageBackground", &AppThemeData::pageBackground},
        {"text", &AppThemeData::text},
        {"card", &AppThemeData::card},
        {"line", &AppThemeData::line},
        {"inputFill", &AppThemeData::inputFill},
        {"inputLabel", &AppThemeData::inputLabel},
        {"inputPrefixIcon", &AppThemeData::inputPrefixIcon},
        {"softShadow", &AppThemeData::softShadow},
        {"snackFill", &AppThemeData::snackFill},
        {"snackText", &AppThemeData::snackText},
        {"fieldFill", &AppThemeData::fieldFill},
        {"indigo", &AppThemeData::indigo},
        {"violet", &AppThemeData::violet},
        {"magenta", &AppThemeData::magenta},
        {"orange", &AppThemeData::orange},
        {"lightOrange", &AppThemeData::lightOrange},
        {"cyan", &AppThemeData::cyan},
        {"green", &AppThemeData::green},
        {"amber", &AppThemeData::amber},
        {"rose", &AppThemeData::rose},
        {"red", &AppThemeData::red},
        {"slate", &AppThemeData::slate},
        {"hint", &AppThemeData::hint},
        {"pillPressed", &AppThemeData::pillPressed},
        {"darkSlate", &AppThemeData::darkSlate},
        {"scrim", &AppThemeData::scrim},
        {"scrimDeep", &AppThemeData::scrimDeep},
    };
    return fields;
}

// Reads the named colour from a theme. The three nested scheme roles are matched by hand, and any
// other name goes through the member-pointer map. Every name a data row uses must therefore appear
// either here or in colorFields, or there is no member to read.
QColor colorOf(const AppThemeData &t, const QString &field)
{
    if (field == "scheme.primary")
        return t.scheme.primary;
    if (field == "scheme.secondary")
        return t.scheme.secondary;
    if (field == "scheme.surface")
        return t.scheme.surface;
    return t.*colorFields().value(field);
}

bool sameColor(const QColor &a, const QColor &b)
{
    // RGB is compared exactly and alpha within 0.003, which is under one 8-bit alpha step (1/255 ≈
    // 0.0039). A colour built with fromRgbF at 0.10 alpha therefore still matches one whose alpha
    // is stored as 8 bits.
    return a.rgb() == b.rgb() && std::abs(a.alphaF() - b.alphaF()) < 0.003;
}

// Failure text for QVERIFY2: the #AARRGGBB name plus the floating-point alpha, so a near-miss
// shows which part differs.
QString describe(const QColor &c) { return c.name(QColor::HexArgb) + " a=" + QString::number(c.alphaF()); }
} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other test and expects 14 fonts registered; the font-database test
    // further down only finds the family because this runs first.
    void initTestCase() { QCOMPARE(AppTheme::loadFonts(), 14); }

    // Start-up registers the five upright weights the screens use; the other nine follow.
    void fontsSplitForStartUp()
    {
        // 5 + 9 makes the 14 that loadFonts reports, so the two-stage split covers the same count
        // as loading everything at once.
        QCOMPARE(AppTheme::loadScreenFonts(), 5);
        QCOMPARE(AppTheme::loadRemainingFonts(), 9);
    }

    // Each row names a field and gives its light and dark value. Alpha bytes such as the 0x1F in
    // 0x1FFFFFFF (31/255 ≈ 0.12) are the dark overlays that darkOpacities checks as fractions.
    void tableValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        QTest::newRow("scheme primary") << "scheme.primary" << QColor(0x63, 0x66, 0xF1) << QColor(0x63, 0x66, 0xF1);
        QTest::newRow("scheme secondary") << "scheme.secondary" << QColor(0x8B, 0x5C, 0xF6) << QColor(0x8B, 0x5C, 0xF6);
        QTest::newRow("scheme surface") << "scheme.surface" << QColor(0xFF, 0xFF, 0xFF) << QColor(0x14, 0x1A, 0x2E);
        QTest::newRow("page background") << "pageBackground" << QColor(0xF5, 0xF6, 0xFB) << QColor(0x0A, 0x0E, 0x1A);
        QTest::newRow("text") << "text" << QColor(0x0F, 0x17, 0x2A) << QColor(0xFF, 0xFF, 0xFF);
        QTest::newRow("card") << "card" << QColor(0xFF, 0xFF, 0xFF) << QColor(0x14, 0x1A, 0x2E);
        QTest::newRow("line") << "line" << QColor(0xE2, 0xE8, 0xF0) << QColor::fromRgba(0x1FFFFFFF);
        QTest::newRow("input fill") << "inputFill" << QColor(0xFF, 0xFF, 0xFF) << QColor(0x1B, 0x22, 0x36);
        QTest::newRow("input label") << "inputLabel" << QColor(0x64, 0x74, 0x8B) << QColor::fromRgba(0x99FFFFFF);
        QTest::newRow("input prefix icon")
            << "inputPrefixIcon" << QColor(0x64, 0x74, 0x8B) << QColor::fromRgba(0x8AFFFFFF);
        // The light shadow is built from floats at 0.10 alpha, and its stored alpha can round to
        // the nearest 8-bit step; sameColor's tolerance absorbs that rounding.
        QTest::newRow("soft shadow") << "softShadow" << QColor::fromRgbF(0x63 / 255.0, 0x66 / 255.0, 0xF1 / 255.0, 0.10)
                                     << QColor::fromRgbF(0, 0, 0, 0.45);
    }
    void tableValues()
    {
        QFETCH(QString, field);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        // One field name is read from both themes, so each row checks a single field in light and
        // dark together.
        const QColor l = colorOf(AppTheme::light(), field), d = colorOf(AppTheme::dark(), field);
        QVERIFY2(sameColor(l, light), qPrintable(describe(l)));
        QVERIFY2(sameColor(d, dark), qPrintable(describe(d)));
    }

    // The colours the views name, by the name a view reads them with (Theme.<name>), as each
    // theme gives them; most are one colour in both.
    void namedColors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        // Adds a row whose light and dark expectations are the same ARGB value, for the colours
        // the two themes share.
        const auto both = [](const char *name, QRgb rgba) {
            QTest::newRow(name) << QString::fromLatin1(name) << QColor::fromRgba(rgba) << QColor::fromRgba(rgba);
        };
        QTest::newRow("snackFill") << "snackFill" << QColor(0x1E, 0x29, 0x3B) << QColor(0xE2, 0xE8, 0xF0);
        QTest::newRow("snackText") << "snackText" << QColor(0xFF, 0xFF, 0xFF) << QColor(0x0F, 0x17, 0x2A);
        QTest::newRow("fieldFill") << "fieldFill" << QColor(0xEE, 0xF0, 0xF7) << QColor(0x1B, 0x22, 0x36);
        QTest::newRow("inputFill") << "inputFill" << QColor(0xFF, 0xFF, 0xFF) << QColor(0x1B, 0x22, 0x36);
        QTest::newRow("line") << "line" << QColor(0xE2, 0xE8, 0xF0) << QColor::fromRgba(0x1FFFFFFF);
        both("indigo", 0xFF6366F1);
        both("violet", 0xFF8B5CF6);
        both("magenta", 0xFFD946EF);
        both("orange", 0xFFF97316);
        both("lightOrange", 0xFFFB923C);
        both("cyan", 0xFF22D3EE);
        both("green", 0xFF10B981);
        both("amber", 0xFFF59E0B);
        both("rose", 0xFFF43F5E);
        both("red", 0xFFEF4444);
        both("slate", 0xFF64748B);
        both("hint", 0xFF94A3B8);
        both("pillPressed", 0xFFEEF2FF);
        both("darkSlate", 0xFF334155);
        // 0x73 is an alpha of 115/255 ≈ 0.45 and 0x99 one of 153/255 = 0.60; the other shared
        // colours are opaque.
        both("scrim", 0x73000000);
        both("scrimDeep", 0x99000000);
    }
    void namedColors()
    {
        QFETCH(QString, name);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        // Exact QCOMPARE here, unlike tableValues, because these expectations come from packed
        // ARGB and involve no float rounding.
        QCOMPARE(colorOf(AppTheme::light(), name), light);
        QCOMPARE(colorOf(AppTheme::dark(), name), dark);
        // A fresh ThemeModeState starts light, so the first property read gives the light colour
        // without any waiting.
        ThemeModeState mode;
        ThemeColors colors(&mode);
        // Reads the colour through Qt's property system by name, the way a view binding does. A
        // property that doesn't exist gives an invalid QVariant and fails the compare.
        const QByteArray property = name.toLatin1();
        QCOMPARE(colors.property(property).value<QColor>(), light);
        mode.setMode(ThemeModeState::Dark);
        // setMode starts the easing; the wait lasts up to 3000 ms until darkness is exactly 1.0,
        // because a read taken midway would return a blend of the two themes.
        QVERIFY(spinUntil([&] { return colors.darkness() == 1.0; }, 3000));
        QCOMPARE(colors.property(property).value<QColor>(), dark);
    }

    // Opacities of the dark column, as written in the table: 12 %, 60 %, 54 %.
    void darkOpacities()
    {
        const AppThemeData d = AppTheme::dark();
        // A tolerance of 0.005 covers 8-bit rounding: 0x1F/255 ≈ 0.1216 lies within it of 0.12.
        QVERIFY(std::abs(d.line.alphaF() - 0.12) < 0.005);
        QVERIFY(std::abs(d.inputLabel.alphaF() - 0.60) < 0.005);
        QVERIFY(std::abs(d.inputPrefixIcon.alphaF() - 0.54) < 0.005);
    }

    // Roles not named in the table come from the generator for the theme's brightness.
    void schemeIsGeneratedFromTheSeed()
    {
        // Each brightness is compared with the generator run on the same indigo seed and the
        // matching dark flag.
        for (bool dark : {false, true}) {
            const AppThemeData t = dark ? AppTheme::dark() : AppTheme::light();
            const ColorScheme generated = generateColorScheme(QColor(0x63, 0x66, 0xF1), dark);
            QCOMPARE(t.dark, dark);
            QCOMPARE(t.scheme.dark, dark);
            // Every role but the three the table sets (the theme holds them precomputed).
            using C = ColorScheme;
            // Primary, secondary and surface are left out because tableValues pins them. Every
            // other listed role must equal the generator's output exactly.
            for (QColor C::*role :
                 {&C::onPrimary, &C::primaryContainer, &C::onPrimaryContainer, &C::onSecondary, &C::secondaryContainer,
                  &C::onSecondaryContainer, &C::tertiary, &C::onTertiary, &C::tertiaryContainer, &C::onTertiaryContainer,
                  &C::error, &C::onError, &C::errorContainer, &C::onErrorContainer, &C::onSurface, &C::surfaceVariant,
                  &C::onSurfaceVariant, &C::outline, &C::outlineVariant, &C::shadow, &C::scrim, &C::inverseSurface,
                  &C::onInverseSurface, &C::inversePrimary, &C::surfaceTint})
                QCOMPARE(t.scheme.*role, generated.*role);
        }
    }

    void sharedSettings_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void sharedSettings()
    {
        QFETCH(bool, dark);
        // These settings don't depend on brightness, so both rows share the same expectations.
        const AppThemeData t = dark ? AppTheme::dark() : AppTheme::light();
        QCOMPARE(t.fontFamily, QStringLiteral("Plus Jakarta Sans"));
        QCOMPARE(t.cardRadius, 22);
        QCOMPARE(t.inputRadius, 14);
        QCOMPARE(t.inputFocusedLine, QColor(0x63, 0x66, 0xF1));
        QCOMPARE(t.inputFocusedLineWidth, 1.6);
        QCOMPARE(t.inputPadding, 16);
        QCOMPARE(t.snackRadius, 14);
    }

    void softShadowIsOneShadowOfTheTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("rgb");
        QTest::addColumn<double>("opacity");
        QTest::newRow("light: indigo 10 %") << false << QColor(0x63, 0x66, 0xF1) << 0.10;
        QTest::newRow("dark: black 45 %") << true << QColor(0, 0, 0) << 0.45;
    }
    void softShadowIsOneShadowOfTheTheme()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, rgb);
        QFETCH(double, opacity);
        // The 24 and 10 arguments come back below as blurRadius and dy, so the test also fixes
        // which argument means what.
        const QList<Shadow> shadows = softShadow(dark ? AppTheme::dark() : AppTheme::light(), 24, 10);
        QCOMPARE(shadows.size(), 1);
        const Shadow &s = shadows.first();
        QCOMPARE(s.color.rgb(), rgb.rgb());
        QVERIFY(std::abs(s.color.alphaF() - opacity) < 0.003);
        QCOMPARE(s.dx, 0.0);
        QCOMPARE(s.dy, 10.0);
        QCOMPARE(s.blurRadius, 24.0);
        QCOMPARE(s.spread, 0.0);
    }

    void fontFamilyRegistersWithEveryWeight_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        // 7 weights (200 to 800 in steps of 100) times upright and italic gives 14 rows.
        for (int w = 200; w <= 800; w += 100)
            for (bool italic : {false, true})
                QTest::addRow("%d%s", w, italic ? " italic" : "") << w << italic;
    }
    void fontFamilyRegistersWithEveryWeight()
    {
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Plus Jakarta Sans")));
        QFont f(QStringLiteral("Plus Jakarta Sans"));
        f.setWeight(QFont::Weight(weight));
        f.setItalic(italic);
        // QFontInfo reports the face the database actually matched. If a weight or style had not
        // been registered, the match would fall back to another face and the weight or italic
        // compare would fail.
        const QFontInfo info(f);
        QCOMPARE(info.family(), QStringLiteral("Plus Jakarta Sans"));
        QCOMPARE(info.weight(), weight);
        QCOMPARE(info.italic(), italic);
    }

    void newModeStartsLight()
    {
        ThemeModeState mode;
        QCOMPARE(mode.mode(), ThemeModeState::Light);
        QVERIFY(!mode.dark());
        // The spy is attached before any change, so its count covers both Dark calls below.
        QSignalSpy spy(&mode, &ThemeModeState::modeChanged);
        mode.setMode(ThemeModeState::Dark);
        QVERIFY(mode.dark());
        mode.setMode(ThemeModeState::Dark);
        // Setting the mode it already has emits nothing, so two Dark calls give one signal.
        QCOMPARE(spy.count(), 1);
        mode.setMode(ThemeModeState::System); // no system query on the desktop: light
        QVERIFY(!mode.dark());
    }

    // Each run (each scope) starts light, whatever the one before chose.
    void newRunAfterDarkStartsLight()
    {
        {
            // This scope is destroyed at the closing brace, so the second scope below is built
            // fresh after a dark choice.
            ProviderScope first;
            first.themeMode()->setMode(ThemeModeState::Dark);
            QVERIFY(first.theme()->dark());
        }
        ProviderScope second;
        QCOMPARE(second.themeMode()->mode(), ThemeModeState::Light);
        // A new scope sits at darkness 0.0 at once, with no easing in from the previous scope's
        // dark.
        QCOMPARE(second.theme()->darkness(), 0.0);
        QCOMPARE(second.theme()->pageBackground(), AppTheme::light().pageBackground);
    }

    void colorsEaseToTheOtherTheme()
    {
        ThemeModeState mode;
        ThemeColors colors(&mode);
        // Before any mode change darkness is 0, and the colours equal the light table exactly.
        QCOMPARE(colors.darkness(), 0.0);
        QCOMPARE(colors.card(), AppTheme::light().card);
        QCOMPARE(ThemeColors::kAnimationMs, 200);

        QList<qreal> seen;
        // Records darkness at every change signal, so the ordering check below sees each step of
        // the easing.
        connect(&colors, &ThemeColors::changed, this, [&] { seen << colors.darkness(); });
        mode.setMode(ThemeModeState::Dark);
        // dark() reports the target mode at once, while darkness still eases toward it; the two
        // values are separate.
        QVERIFY(colors.dark());
        QVERIFY(colors.darkness() < 1.0); // no jump: the colours ease over
        QVERIFY(spinUntil([&] { return colors.darkness() == 1.0; }, 3000));
        // Darkness never moves backward during one transition.
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY(seen[i] >= seen[i - 1]);

        // Once darkness reaches 1.0, each colour equals the dark table exactly, with no residue of
        // the blend.
        const AppThemeData dark = AppTheme::dark();
        QCOMPARE(colors.pageBackground(), dark.pageBackground);
        QCOMPARE(colors.card(), dark.card);
        QCOMPARE(colors.text(), dark.text);
        QCOMPARE(colors.line(), dark.line);
        QCOMPARE(colors.softShadow(), dark.softShadow);
        QCOMPARE(colors.primary(), dark.scheme.primary);
        QCOMPARE(colors.onSurface(), dark.scheme.onSurface);
        QCOMPARE(colors.current().dark, true);

        mode.setMode(ThemeModeState::Light);
        // The easing runs the same way in reverse, ending at darkness 0 with the exact light
        // colours.
        QVERIFY(spinUntil([&] { return colors.darkness() == 0.0; }, 3000));
        QCOMPARE(colors.pageBackground(), AppTheme::light().pageBackground);
    }

    // Switching back half way eases back from where the colours are, not from the far end.
    void reversingMidwayStartsFromTheCurrentMix()
    {
        ThemeModeState mode;
        ThemeColors colors(&mode);
        mode.setMode(ThemeModeState::Dark);
        // Waits for the first step of the easing. Darkness is then between 0 and 1 unless the
        // easing finished in one step, in which case there is no midpoint to reverse from and the
        // test is skipped.
        QVERIFY(spinUntil([&] { return colors.darkness() > 0.0; }, 3000));
        if (colors.darkness() == 1.0)
            QSKIP("the animation finished in one step");
        const qreal at = colors.darkness();
        mode.setMode(ThemeModeState::Light);
        // Just after reversing, darkness has neither jumped to 1 nor restarted from 0: it is at
        // most the captured value and still above 0.
        QVERIFY(colors.darkness() <= at);
        QVERIFY(colors.darkness() > 0.0);
        QVERIFY(spinUntil([&] { return colors.darkness() == 0.0; }, 3000));
    }

    void qmlFacingConstants()
    {
        ThemeModeState mode;
        ThemeColors colors(&mode);
        QCOMPARE(colors.fontFamily(), QStringLiteral("Plus Jakarta Sans"));
        QCOMPARE(colors.cardRadius(), 22);
        QCOMPARE(colors.inputRadius(), 14);
        QCOMPARE(colors.inputFocusedLine(), QColor(0x63, 0x66, 0xF1));
        QCOMPARE(colors.inputFocusedLineWidth(), 1.6);
        QCOMPARE(colors.inputPadding(), 16);
        QCOMPARE(colors.snackRadius(), 14);
    }

    // The colour a view gives each tone, in both brightnesses; out-of-range numbers read as neutral.
    void toneColors_data()
    {
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("color");
        // Tones are passed as plain ints, as a view passes them, so the enum is cast.
        QTest::newRow("neutral") << int(tone::Neutral) << "#64748b";
        QTest::newRow("positive") << int(tone::Positive) << "#10b981";
        QTest::newRow("caution") << int(tone::Caution) << "#f59e0b";
        QTest::newRow("negative") << int(tone::Negative) << "#f43f5e";
        QTest::newRow("indigo") << int(tone::Indigo) << "#6366f1";
        QTest::newRow("cyan") << int(tone::Cyan) << "#22d3ee";
        QTest::newRow("violet") << int(tone::Violet) << "#8b5cf6";
        QTest::newRow("orange") << int(tone::Orange) << "#f97316";
        QTest::newRow("magenta") << int(tone::Magenta) << "#d946ef";
        // 99 and -1 lie outside the enum, and both fall back to the neutral slate.
        QTest::newRow("unknown") << 99 << "#64748b";
        QTest::newRow("negative number") << -1 << "#64748b";
    }
    void toneColors()
    {
        QFETCH(int, tone);
        QFETCH(QString, color);
        ThemeModeState mode;
        ThemeColors colors(&mode);
        // Tones give the same colour in both modes, so no wait for the easing is needed after
        // setMode.
        QCOMPARE(colors.tone(tone), QColor(color));
        mode.setMode(ThemeModeState::Dark);
        QCOMPARE(colors.tone(tone), QColor(color));
    }

    // The colours and the direction a view gives each gradient; Theme.brandColors and
    // Theme.logoColors are the first two.
    void gradients_data()
    {
        QTest::addColumn<int>("gradient");
        QTest::addColumn<QStringList>("colors");
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("brand") << int(gradient::Brand) << QStringList{"#6366f1", "#8b5cf6", "#d946ef"} << false;
        QTest::newRow("logo") << int(gradient::Logo) << QStringList{"#6366f1", "#8b5cf6", "#f97316"} << false;
        QTest::newRow("sunset") << int(gradient::Sunset) << QStringList{"#fb923c", "#f97316"} << false;
        QTest::newRow("prism") << int(gradient::Prism) << QStringList{"#6366f1", "#8b5cf6", "#ec4899", "#22d3ee"} << false;
        QTest::newRow("mint, left to right") << int(gradient::Mint) << QStringList{"#10b981", "#22d3ee"} << true;
        // 42 is not a gradient id, so both the colours and the direction fall back to the brand
        // gradient's.
        QTest::newRow("unknown is the brand's") << 42 << QStringList{"#6366f1", "#8b5cf6", "#d946ef"} << false;
    }
    void gradients()
    {
        QFETCH(int, gradient);
        QFETCH(QStringList, colors);
        QFETCH(bool, horizontal);
        const int g = gradient;
        ThemeModeState mode;
        ThemeColors theme(&mode);
        QStringList got;
        for (const QVariant &c : theme.gradient(g))
            got << c.value<QColor>().name();
        QCOMPARE(got, colors);
        QCOMPARE(theme.horizontalGradient(g), horizontal);
        // brandColors and logoColors must return exactly what gradient() gives for their ids.
        if (g == gradient::Brand)
            QCOMPARE(theme.brandColors(), theme.gradient(g));
        if (g == gradient::Logo)
            QCOMPARE(theme.logoColors(), theme.gradient(g));
    }

    void lerpBlendsEveryChannel()
    {
        // a and b differ in every channel, alpha included (1 to 0). The midpoint at 0.5 must be
        // (0.5, 0.3, 0.5, 0.5), so a channel left out of the blend would show.
        const QColor a = QColor::fromRgbF(0, 0.2, 1, 1), b = QColor::fromRgbF(1, 0.4, 0, 0);
        const QColor m = ThemeColors::lerp(a, b, 0.5);
        QVERIFY(std::abs(m.redF() - 0.5) < 0.001);
        QVERIFY(std::abs(m.greenF() - 0.3) < 0.001);
        QVERIFY(std::abs(m.blueF() - 0.5) < 0.001);
        QVERIFY(std::abs(m.alphaF() - 0.5) < 0.001);
        // At t = 0 and t = 1 the result must equal the endpoints exactly, not just within a
        // tolerance.
        QCOMPARE(ThemeColors::lerp(a, b, 0), a);
        QCOMPARE(ThemeColors::lerp(a, b, 1), b);
    }
};

// Creates a GUI application object, which QFontDatabase and QFontInfo need.
QTEST_MAIN(ThemeTest)
#include "test_theme.moc"
