/*
 * Builds the light and dark theme data from fixed colour schemes, registers the bundled font files
 * and prepares the font engines the first frames need. _base() starts from the seed scheme, then
 * overrides a few roles and sets the view colours. The three font loaders share one registry of
 * file names across calls. Loading the screen weights first and the rest later therefore registers
 * each file once, and a later loadFonts() only counts them. openFirstScreenFonts() expects the
 * family to be registered already.
 */
#include "core/theme/app_theme.h"

#include <QDir>
#include <QSet>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QResource>

namespace {
// The seed's two schemes as generateColorScheme(kSeed, dark) makes them (the theme tests hold
// them equal): generating one takes a few milliseconds of start-up, for colours fixed by the seed.
ColorScheme seedScheme(bool dark)
{
    // Each role takes its dark or light value from the flag, except shadow and scrim, which are
    // the same in both.
    ColorScheme s;
    s.dark = dark;
    s.primary = QColor::fromRgba(dark ? 0xFFC0C1FF : 0xFF494BD6);
    s.onPrimary = QColor::fromRgba(dark ? 0xFF1000A9 : 0xFFFFFFFF);
    s.primaryContainer = QColor::fromRgba(dark ? 0xFF2F2EBE : 0xFFE1E0FF);
    s.onPrimaryContainer = QColor::fromRgba(dark ? 0xFFE1E0FF : 0xFF07006C);
    s.secondary = QColor::fromRgba(dark ? 0xFFC6C4DD : 0xFF5D5C72);
    s.onSecondary = QColor::fromRgba(dark ? 0xFF2E2F42 : 0xFFFFFFFF);
    s.secondaryContainer = QColor::fromRgba(dark ? 0xFF454559 : 0xFFE2E0F9);
    s.onSecondaryContainer = QColor::fromRgba(dark ? 0xFFE2E0F9 : 0xFF191A2C);
    s.tertiary = QColor::fromRgba(dark ? 0xFFE9B9D3 : 0xFF795369);
    s.onTertiary = QColor::fromRgba(dark ? 0xFF46263A : 0xFFFFFFFF);
    s.tertiaryContainer = QColor::fromRgba(dark ? 0xFF5F3C51 : 0xFFFFD8EC);
    s.onTertiaryContainer = QColor::fromRgba(dark ? 0xFFFFD8EC : 0xFF2E1125);
    s.error = QColor::fromRgba(dark ? 0xFFFFB4AB : 0xFFBA1A1A);
    s.onError = QColor::fromRgba(dark ? 0xFF690005 : 0xFFFFFFFF);
    s.errorContainer = QColor::fromRgba(dark ? 0xFF93000A : 0xFFFFDAD6);
    s.onErrorContainer = QColor::fromRgba(dark ? 0xFFFFDAD6 : 0xFF410002);
    s.surface = QColor::fromRgba(dark ? 0xFF1C1B1F : 0xFFFEFBFF);
    s.onSurface = QColor::fromRgba(dark ? 0xFFE5E1E6 : 0xFF1C1B1F);
    s.surfaceVariant = QColor::fromRgba(dark ? 0xFF46464F : 0xFFE4E1EC);
    s.onSurfaceVariant = QColor::fromRgba(dark ? 0xFFC8C5D0 : 0xFF46464F);
    s.outline = QColor::fromRgba(dark ? 0xFF918F9A : 0xFF777680);
    s.outlineVariant = QColor::fromRgba(dark ? 0xFF46464F : 0xFFC8C5D0);
    s.shadow = QColor::fromRgba(0xFF000000);
    s.scrim = QColor::fromRgba(0xFF000000);
    s.inverseSurface = QColor::fromRgba(dark ? 0xFFE5E1E6 : 0xFF313034);
    s.onInverseSurface = QColor::fromRgba(dark ? 0xFF313034 : 0xFFF3EFF4);
    s.inversePrimary = QColor::fromRgba(dark ? 0xFF494BD6 : 0xFFC0C1FF);
    s.surfaceTint = QColor::fromRgba(dark ? 0xFFC0C1FF : 0xFF494BD6);
    return s;
}
} // namespace

AppThemeData AppTheme::_base(bool dark)
{
    AppThemeData t;
    t.dark = dark;
    t.scheme = seedScheme(dark);
    // The seed scheme is only a base: primary, secondary and surface are replaced here, so the
    // theme's scheme differs from seedScheme() in these three roles.
    t.scheme.primary = kSeed;
    t.scheme.secondary = QColor(0x8B, 0x5C, 0xF6);
    t.scheme.surface = dark ? QColor(0x14, 0x1A, 0x2E) : QColor(0xFF, 0xFF, 0xFF);
    t.pageBackground = dark ? QColor(0x0A, 0x0E, 0x1A) : QColor(0xF5, 0xF6, 0xFB);
    t.text = dark ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x0F, 0x17, 0x2A);
    t.card = dark ? QColor(0x14, 0x1A, 0x2E) : QColor(0xFF, 0xFF, 0xFF);
    // The dark value carries alpha in its top byte, so it goes through fromRgba instead of the
    // opaque three-component constructor.
    t.line = dark ? QColor::fromRgba(0x1FFFFFFF) : QColor(0xE2, 0xE8, 0xF0);
    t.inputFill = dark ? QColor(0x1B, 0x22, 0x36) : QColor(0xFF, 0xFF, 0xFF);
    t.inputLabel = dark ? QColor::fromRgba(0x99FFFFFF) : QColor(0x64, 0x74, 0x8B);
    t.inputPrefixIcon = dark ? QColor::fromRgba(0x8AFFFFFF) : QColor(0x64, 0x74, 0x8B);
    // fromRgbF takes components from 0 to 1, so each byte is divided by 255.
    t.softShadow = dark ? QColor::fromRgbF(0, 0, 0, 0.45) : QColor::fromRgbF(0x63 / 255.0, 0x66 / 255.0, 0xF1 / 255.0, 0.10);
    t.snackFill = dark ? QColor(0xE2, 0xE8, 0xF0) : QColor(0x1E, 0x29, 0x3B);
    t.snackText = dark ? QColor(0x0F, 0x17, 0x2A) : QColor(0xFF, 0xFF, 0xFF);
    // The dark branch reuses the input fill assigned above, so this line must come after it.
    t.fieldFill = dark ? t.inputFill : QColor(0xEE, 0xF0, 0xF7);
    t.fontFamily = kFontFamily;
    return t;
}

namespace {
// Registers the shipped font files that `wanted` accepts, once each; returns how many of those
// are registered now.
int registerFonts(bool (*wanted)(const QString &fileName))
{
    // This function-local static is shared by all three loaders for the life of the process and is
    // keyed by file name.
    static QSet<QString> registered;
    int count = 0;
    const QDir dir(QStringLiteral(":/fonts"));
    for (const QString &name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        if (!wanted(name))
            continue;
        if (!registered.contains(name)) {
            // Registering the resource's own bytes takes a third of the time of registering by file
            // name. Compiled-in resources live as long as the process, so the bytes need no copy.
            const QResource res(dir.filePath(name));
            // An uncompressed resource is wrapped without a copy. A compressed one has to be
            // inflated into a new buffer.
            const QByteArray data = res.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(res.data()), res.size())
                : res.uncompressedData();
            // A negative id means the data was refused. The name then stays out of the set, so a
            // later call tries that file again.
            if (QFontDatabase::addApplicationFontFromData(data) >= 0)
                registered.insert(name);
        }
        // Counts files registered now and by earlier calls. After loadScreenFonts() and
        // loadRemainingFonts(), loadFonts() registers nothing new but returns the total.
        if (registered.contains(name))
            ++count;
    }
    return count;
}

// The screens use the upright weights 400 to 800 only.
bool screenFont(const QString &name)
{
    // Decided by file name alone: a name containing Italic, _200 or _300 is left for
    // loadRemainingFonts().
    return !name.contains(QLatin1String("Italic")) && !name.contains(QLatin1String("_200"))
        && !name.contains(QLatin1String("_300"));
}
} // namespace

int AppTheme::loadFonts()
{
    return registerFonts([](const QString &) { return true; });
}

int AppTheme::loadScreenFonts()
{
    return registerFonts(screenFont);
}

int AppTheme::loadRemainingFonts()
{
    // The exact complement of screenFont, so the two loaders together cover each file once.
    return registerFonts([](const QString &name) { return !screenFont(name); });
}

const QList<AppTheme::TextStyle> &AppTheme::firstScreenTextStyles()
{
    // Built once, on the first call. The weights are QFont::Weight values, from Normal (400) to
    // ExtraBold (800).
    static const QList<TextStyle> styles = {
        {10, QFont::Bold},     {12, QFont::Normal},    {13, QFont::Normal},    {13, QFont::Bold},
        {14, QFont::Normal},   {14, QFont::DemiBold},  {14, QFont::Bold},      {15, QFont::Bold},
        {15, QFont::ExtraBold}, {16, QFont::Bold},     {17, QFont::ExtraBold}, {18, QFont::ExtraBold},
        {20, QFont::ExtraBold},
    };
    return styles;
}

void AppTheme::openFirstScreenFonts()
{
    // Starting from the application font keeps its other attributes; only the family, size and
    // weight change for each style.
    QFont font = QGuiApplication::font();
    font.setFamily(kFontFamily);
    for (const TextStyle &style : firstScreenTextStyles()) {
        font.setPixelSize(style.pixelSize);
        // The stored int is cast back to QFont::Weight for setWeight.
        font.setWeight(QFont::Weight(style.weight));
        // Measuring opens the engine, which the font cache keeps for the texts that follow.
        (void)QFontMetricsF(font).height();
    }
}

QList<Shadow> softShadow(const AppThemeData &theme, qreal blurRadius, qreal dy)
{
    // A single shadow straight below, with no horizontal offset and no spread.
    return {Shadow{theme.softShadow, 0, dy, blurRadius, 0}};
}
