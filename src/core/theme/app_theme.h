#pragma once

#include "core/theme/color_scheme.h"
#include "core/theme/tone.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

// One look in two brightnesses.
struct AppThemeData
{
    bool dark = false;
    ColorScheme scheme;
    QColor pageBackground;
    QColor text;
    QColor card;
    QColor line;
    QColor inputFill;
    QColor inputLabel;
    QColor inputPrefixIcon;
    QColor softShadow;
    QString fontFamily;
    int cardRadius = 22;
    int inputRadius = 14;
    QColor inputFocusedLine = QColor(0x63, 0x66, 0xF1);
    qreal inputFocusedLineWidth = 1.6;
    int inputPadding = 16;
    int snackRadius = 14;
    // The snack message: dark on the light theme, light on the dark one.
    QColor snackFill;
    QColor snackText;
    // The filled fields of the settings cards: on the white cards of the light theme the plain
    // input fill would not show.
    QColor fieldFill;

    // The named colours of the views, the same in both brightnesses.
    QColor indigo = tone::color(tone::Indigo);
    QColor violet = tone::color(tone::Violet);
    QColor magenta = tone::color(tone::Magenta);
    QColor orange = tone::color(tone::Orange);
    QColor lightOrange = QColor(0xFB, 0x92, 0x3C);
    QColor cyan = tone::color(tone::Cyan);
    QColor green = tone::color(tone::Positive);
    QColor amber = tone::color(tone::Caution);
    QColor rose = tone::color(tone::Negative);
    QColor red = QColor(0xEF, 0x44, 0x44);
    QColor slate = tone::color(tone::Neutral);  // the muted text and icons
    QColor hint = QColor(0x94, 0xA3, 0xB8);     // hints and what cannot be used yet
    QColor pillPressed = QColor(0xEE, 0xF2, 0xFF); // a white pill while it is held down
    QColor darkSlate = QColor(0x33, 0x41, 0x55);   // the plain items of a row's menu
    // Black behind sheets, dialogs and drawers; deeper behind the live call view.
    QColor scrim = QColor::fromRgba(0x73000000);
    QColor scrimDeep = QColor::fromRgba(0x99000000);
};

struct Shadow
{
    QColor color;
    qreal dx = 0;
    qreal dy = 0;
    qreal blurRadius = 0;
    qreal spread = 0;
};

class AppTheme
{
public:
    AppTheme() = delete;
    static inline const QColor kSeed = QColor(0x63, 0x66, 0xF1);
    static inline const QString kFontFamily = QStringLiteral("Plus Jakarta Sans");

    static AppThemeData light() { return _base(false); }
    static AppThemeData dark() { return _base(true); }

    // Registers the shipped Plus Jakarta Sans files; returns how many loaded.
    static int loadFonts();
    // The weights the screens draw with (upright 400 to 800), for start-up; the other files of the
    // family (200, 300 and the italics) can follow once the first frame is out.
    static int loadScreenFonts();
    static int loadRemainingFonts();

    // The text styles (pixel size, weight) of the first screens' first frames: the onboarding,
    // the dashboard and the frame around it (the first-frame tests hold it complete).
    struct TextStyle
    {
        int pixelSize;
        int weight;
    };
    static const QList<TextStyle> &firstScreenTextStyles();
    // Opens the font engines of those styles in the brand family, so the first screens find
    // them made; after loadFonts().
    static void openFirstScreenFonts();

private:
    static AppThemeData _base(bool dark);
};

// The one soft card shadow, in the colour of the given theme.
QList<Shadow> softShadow(const AppThemeData &theme, qreal blurRadius, qreal dy);
