#include "core/theme/app_theme.h"

#include <QDir>
#include <QSet>
#include <QFontDatabase>
#include <QResource>

AppThemeData AppTheme::_base(bool dark)
{
    AppThemeData t;
    t.dark = dark;
    t.scheme = generateColorScheme(kSeed, dark);
    t.scheme.primary = kSeed;
    t.scheme.secondary = QColor(0x8B, 0x5C, 0xF6);
    t.scheme.surface = dark ? QColor(0x14, 0x1A, 0x2E) : QColor(0xFF, 0xFF, 0xFF);
    t.pageBackground = dark ? QColor(0x0A, 0x0E, 0x1A) : QColor(0xF5, 0xF6, 0xFB);
    t.text = dark ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x0F, 0x17, 0x2A);
    t.card = dark ? QColor(0x14, 0x1A, 0x2E) : QColor(0xFF, 0xFF, 0xFF);
    t.line = dark ? QColor::fromRgba(0x1FFFFFFF) : QColor(0xE2, 0xE8, 0xF0);
    t.inputFill = dark ? QColor(0x1B, 0x22, 0x36) : QColor(0xFF, 0xFF, 0xFF);
    t.inputLabel = dark ? QColor::fromRgba(0x99FFFFFF) : QColor(0x64, 0x74, 0x8B);
    t.inputPrefixIcon = dark ? QColor::fromRgba(0x8AFFFFFF) : QColor(0x64, 0x74, 0x8B);
    t.softShadow = dark ? QColor::fromRgbF(0, 0, 0, 0.45) : QColor::fromRgbF(0x63 / 255.0, 0x66 / 255.0, 0xF1 / 255.0, 0.10);
    t.fontFamily = kFontFamily;
    return t;
}

namespace {
// Registers the shipped font files that `wanted` accepts, once each; returns how many of those
// are registered now.
int registerFonts(bool (*wanted)(const QString &fileName))
{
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
            const QByteArray data = res.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(res.data()), res.size())
                : res.uncompressedData();
            if (QFontDatabase::addApplicationFontFromData(data) >= 0)
                registered.insert(name);
        }
        if (registered.contains(name))
            ++count;
    }
    return count;
}

// The screens use the upright weights 400 to 800 only.
bool screenFont(const QString &name)
{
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
    return registerFonts([](const QString &name) { return !screenFont(name); });
}

QList<Shadow> softShadow(const AppThemeData &theme, qreal blurRadius, qreal dy)
{
    return {Shadow{theme.softShadow, 0, dy, blurRadius, 0}};
}
