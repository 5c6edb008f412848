/*
 * Converts between sRGB colours and a hue, chroma and tone form, and derives tonal palettes and a
 * full colour scheme from one seed colour. Hue and chroma come from CAM16, and tone is CIELAB L*
 * taken straight from XYZ Y. The forward path runs sRGB to linear to XYZ to CAM16 in camFromXyz.
 * The reverse path, colorFromHct, turns tone into Y, bisects J in linearAt until xyzFromCam
 * reaches that Y, and bisects chroma down when the result lies outside sRGB. All CAM16 work shares
 * one Viewing, built once by viewing(), and generateColorScheme reads fixed tones from the six
 * palettes that CorePalettes::fromSeed builds.
 */
#include "core/theme/color_scheme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = std::numbers::pi;

// Row-major matrix times column vector.
Vec3 mul(const Mat3 &m, const Vec3 &v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Determinant by cofactor expansion along the first row.
double det(const Mat3 &m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Adjugate over the determinant; it is only called from viewing(), on the constant matrices kM16
// and kSrgbToXyz.
Mat3 inverse(const Mat3 &m)
{
    const double d = det(m);
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // cofactor of (j, i), so r is the adjugate over the determinant
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            r[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / d;
        }
    return r;
}

// Solves m x = v by Cramer's rule.
Vec3 solve(const Mat3 &m, const Vec3 &v)
{
    const double d = det(m);
    Vec3 x;
    // Each x[k] is det(m) with column k replaced by v, divided by det(m); xyzFromCam builds its
    // 3×3 system for this.
    for (int k = 0; k < 3; ++k) {
        Mat3 mk = m;
        for (int i = 0; i < 3; ++i)
            mk[i][k] = v[i];
        x[k] = det(mk) / d;
    }
    return x;
}

// Linear sRGB (0..1) to CIE XYZ (0..100), D65.
constexpr Mat3 kSrgbToXyz = {{{41.24564, 35.75761, 18.04375},
                              {21.26729, 71.51522, 7.21750},
                              {1.93339, 11.91920, 95.03041}}};
// D65 white on the same 0..100 XYZ scale as kSrgbToXyz, so white has Y = 100.
constexpr Vec3 kWhite = {95.047, 100.0, 108.883};

// CAM16 cone space.
constexpr Mat3 kM16 = {{{0.401288, 0.650173, -0.051461},
                        {-0.250268, 1.204414, 0.045854},
                        {-0.002079, 0.048952, 0.953127}}};

// sRGB transfer curve from an encoded channel in 0..1 to linear light: a straight segment below
// 0.04045 and the 2.4 power above it.
double linearize(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// Inverse of linearize; 0.0031308 is 0.04045 divided by 12.92, so the two breakpoints meet.
double delinearize(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

// CIELAB's threshold and slope, which switch L* from the cube root to a straight line near black.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double lstarFromY(double y) // y in 0..100
{
    const double t = y / 100.0;
    // Example: y = 100 gives t = 1, f = 1 and L* = 100; y = 0 takes the linear branch, so f =
    // 16/116 and L* = 0.
    const double f = t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116;
    return 116 * f - 16;
}

double yFromLstar(double l)
{
    const double f = (l + 16) / 116;
    const double f3 = f * f * f;
    // Inverse of lstarFromY. For l = 50, f = 66/116 ≈ 0.569 and f3 ≈ 0.184, which is above
    // kEpsilon, so Y ≈ 18.4.
    return 100.0 * (f3 > kEpsilon ? f3 : l / kKappa);
}

// Precomputed CAM16 viewing terms used in both directions; viewing() fills them once and they are
// only read afterwards.
struct Viewing
{
    double n, aw, nbb, ncb, c, nc, fl, z;
    Vec3 rgbD;
    Mat3 m16Inverse, xyzToSrgb;
};

// Default viewing conditions: D65 white, background of L* 50, adapting luminance of that
// background at 200 cd/m² white, average surround, no discounting of the illuminant.
const Viewing &viewing()
{
    // A function-local static, so the lambda runs only on the first call and the language makes
    // that initialisation thread-safe.
    static const Viewing v = [] {
        Viewing w;
        const double yb = yFromLstar(50);
        // With yb ≈ 18.4 this gives an adapting luminance of about 200/π × 0.184 ≈ 11.7.
        const double la = 200.0 / kPi * yb / 100.0;
        const double f = 1.0; // average surround
        w.c = 0.69;
        w.nc = f;
        // Degree of adaptation, clamped to 0..1 before it weights the channel factors below.
        const double d = std::clamp(f * (1 - (1 / 3.6) * std::exp((-la - 42) / 92)), 0.0, 1.0);
        const Vec3 rgbW = mul(kM16, kWhite);
        for (int i = 0; i < 3; ++i)
            w.rgbD[i] = d * (kWhite[1] / rgbW[i]) + 1 - d;
        const double k = 1 / (5 * la + 1);
        const double k4 = k * k * k * k;
        // CAM16 luminance-level adaptation factor; it feeds every call to compress and expand.
        w.fl = k4 * la + 0.1 * (1 - k4) * (1 - k4) * std::cbrt(5 * la);
        // n is the relative luminance of the background (≈0.184 here); it sets z, both induction
        // factors and the chroma term in camFromXyz.
        w.n = yb / kWhite[1];
        w.z = 1.48 + std::sqrt(w.n);
        w.nbb = w.ncb = 0.725 / std::pow(w.n, 0.2);
        Vec3 aW;
        for (int i = 0; i < 3; ++i) {
            const double p = std::pow(w.fl * w.rgbD[i] * rgbW[i] / 100, 0.42);
            aW[i] = 400 * p / (p + 27.13);
        }
        // Achromatic response of white; J divides by it, so white reaches J = 100.
        w.aw = (2 * aW[0] + aW[1] + 0.05 * aW[2]) * w.nbb;
        // Both inverses are made once here, so xyzFromCam and linearAt only multiply.
        w.m16Inverse = inverse(kM16);
        w.xyzToSrgb = inverse(kSrgbToXyz);
        return w;
    }();
    return v;
}

double compress(double x, const Viewing &v)
{
    // Compression acts on the magnitude and keeps the sign, so negative cone signals map
    // symmetrically and every result stays under 400 in magnitude.
    const double p = std::pow(v.fl * std::abs(x) / 100, 0.42);
    return std::copysign(400 * p / (p + 27.13), x);
}

double expand(double a, const Viewing &v)
{
    const double m = std::abs(a);
    // Magnitudes of 400 or more have no preimage under compress; the NaN passes through xyzFromCam
    // into the NaN checks in linearAt.
    if (m >= 400)
        return std::nan("");
    return std::copysign(100 / v.fl * std::pow(27.13 * m / (400 - m), 1 / 0.42), a);
}

// The achromatic and the two opponent responses of the compressed cone signals.
double opA(const Vec3 &r) { return (11 * r[0] - 12 * r[1] + r[2]) / 11; }
double opB(const Vec3 &r) { return (r[0] + r[1] - 2 * r[2]) / 9; }
// The achromatic and the u sums and the two opponent forms as coefficient rows; kRowA and kRowB
// equal opA and opB, so xyzFromCam can put them in a matrix.
constexpr Vec3 kRowP2 = {2, 1, 0.05};
constexpr Vec3 kRowU = {1, 1, 1.05};
constexpr Vec3 kRowA = {1, -12.0 / 11, 1.0 / 11};
constexpr Vec3 kRowB = {1.0 / 9, 1.0 / 9, -2.0 / 9};

// CAM16 eccentricity; it swings between 0.7 and 1.2 as the cosine swings between −1 and 1.
double eccentricity(double hueRad) { return 0.25 * (std::cos(hueRad + 2) + 3.8); }

// CAM16 lightness J, chroma, and hue in degrees within [0, 360).
struct Cam
{
    double j, chroma, hue;
};

Cam camFromXyz(const Vec3 &xyz)
{
    const Viewing &v = viewing();
    const Vec3 cone = mul(kM16, xyz);
    Vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = compress(v.rgbD[i] * cone[i], v);
    const double a = opA(r), b = opB(r);
    const double u = kRowU[0] * r[0] + kRowU[1] * r[1] + kRowU[2] * r[2];
    const double p2 = kRowP2[0] * r[0] + kRowP2[1] * r[1] + kRowP2[2] * r[2];
    // Hue is the angle of the opponent pair, wrapped from (−180, 180] into [0, 360).
    double hue = std::atan2(b, a) * 180 / kPi;
    if (hue < 0)
        hue += 360;
    // The max keeps pow away from a negative base, so a negative achromatic sum gives J = 0.
    const double j = 100 * std::pow(std::max(0.0, p2 * v.nbb / v.aw), v.c * v.z);
    const double p1 = 50000.0 / 13 * eccentricity(hue * kPi / 180) * v.nc * v.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, v.n), 0.73);
    // Chroma scales with the square root of J/100; a grey has a = b = 0, so t and chroma are 0.
    return {j, alpha * std::sqrt(j / 100), hue};
}

// CAM16 J, C, h back to XYZ. The compressed cone signals are the solution of three linear
// equations: the achromatic response fixes J, the opponent pair points along h, and the
// chroma equation t (u + 0.305) = p1 |(a, b)| is linear once the direction is known.
Vec3 xyzFromCam(double j, double chroma, double hue)
{
    const Viewing &v = viewing();
    // J of 0 or below is black, which also keeps the division by sqrt(j/100) below from meeting
    // zero.
    if (j <= 0)
        return {0, 0, 0};
    const double h = hue * kPi / 180;
    const double ch = std::cos(h), sh = std::sin(h);
    const double alpha = chroma / std::sqrt(j / 100);
    // Undoes the alpha formula in camFromXyz to get t from the requested chroma.
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, v.n), 0.73), 1 / 0.9);
    const double p1 = 50000.0 / 13 * eccentricity(h) * v.nc * v.ncb;
    // Undoes the J formula to get the achromatic sum p2.
    const double p2 = v.aw * std::pow(j / 100, 1 / (v.c * v.z)) / v.nbb;
    Mat3 m;
    // Rows: the achromatic sum equals p2; sin·a − cos·b = 0 points the opponent pair along h; and
    // t·u − p1·(cos·a + sin·b) = −0.305·t is the chroma equation moved to one side.
    Vec3 rhs{p2, 0, -0.305 * t};
    for (int k = 0; k < 3; ++k) {
        m[0][k] = kRowP2[k];
        m[1][k] = sh * kRowA[k] - ch * kRowB[k];
        m[2][k] = t * kRowU[k] - p1 * (ch * kRowA[k] + sh * kRowB[k]);
    }
    const Vec3 r = solve(m, rhs);
    Vec3 cone;
    for (int i = 0; i < 3; ++i)
        cone[i] = expand(r[i], v) / v.rgbD[i];
    return mul(v.m16Inverse, cone);
}

Vec3 linearFromColor(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return {linearize(rgb.red() / 255.0), linearize(rgb.green() / 255.0), linearize(rgb.blue() / 255.0)};
}

QColor colorFromLinear(const Vec3 &lin)
{
    // Clamps linear light into 0..1, encodes it, clamps again and rounds to 0..255.
    auto channel = [](double x) { return int(std::lround(std::clamp(delinearize(std::clamp(x, 0.0, 1.0)), 0.0, 1.0) * 255)); };
    return QColor(channel(lin[0]), channel(lin[1]), channel(lin[2]));
}

// Linear sRGB (possibly outside 0..1) of hue h and chroma c at luminance y. J is found by
// bisection, since Y grows with J along a line of constant hue and chroma. Empty when CAM16
// has no such colour.
std::optional<Vec3> linearAt(double hue, double chroma, double y)
{
    const Viewing &v = viewing();
    // Bisection over J in 0..120; 22 halvings narrow the bracket to 120/2^22 ≈ 2.9e-5.
    double lo = 0, hi = 120;
    for (int i = 0; i < 22; ++i) {
        const double mid = (lo + hi) / 2;
        const Vec3 xyz = xyzFromCam(mid, chroma, hue);
        // A NaN Y is handled like a Y below the target, so lo moves up.
        if (std::isnan(xyz[1]) || xyz[1] < y)
            lo = mid;
        else
            hi = mid;
    }
    const Vec3 xyz = xyzFromCam((lo + hi) / 2, chroma, hue);
    if (std::isnan(xyz[0]) || std::isnan(xyz[1]) || std::isnan(xyz[2]))
        return std::nullopt;
    // When no J reaches the target Y, the bracket ends up at an edge; a result more than 0.05 L*
    // away becomes empty.
    if (std::abs(lstarFromY(xyz[1]) - lstarFromY(y)) > 0.05)
        return std::nullopt;
    return mul(v.xyzToSrgb, xyz);
}

bool inGamut(const std::optional<Vec3> &lin)
{
    // Tolerance for rounding in the matrix work, so colours on the gamut's edge still count as
    // inside.
    constexpr double slack = 1e-6;
    if (!lin)
        return false;
    for (double x : *lin)
        if (x < -slack || x > 1 + slack)
            return false;
    return true;
}

// Moves an out-of-gamut colour towards the sRGB grey of the same luminance until it fits.
// Luminance is linear in linear sRGB, so the tone stays exact.
Vec3 towardsGrey(const Vec3 &lin, double y)
{
    // The row of kSrgbToXyz that gives Y sums to 100, so a grey with every channel y/100 has
    // exactly the target Y.
    const double g = y / 100;
    // s is the largest scale in 0..1 that keeps every channel within [0, 1]. Example: g = 0.9 and
    // a channel of 1.3 give d = 0.4 and s = 0.1/0.4 = 0.25, and that channel lands on 1.0.
    double s = 1;
    for (double x : lin) {
        const double d = x - g;
        if (d > 0)
            s = std::min(s, (1 - g) / d);
        else if (d < 0)
            s = std::min(s, g / -d);
    }
    return {g + s * (lin[0] - g), g + s * (lin[1] - g), g + s * (lin[2] - g)};
}

} // namespace

double lstarFromColor(const QColor &color)
{
    // Only the Y row of the matrix product is used.
    return lstarFromY(mul(kSrgbToXyz, linearFromColor(color))[1]);
}

Hct hctFromColor(const QColor &color)
{
    const Vec3 xyz = mul(kSrgbToXyz, linearFromColor(color));
    const Cam cam = camFromXyz(xyz);
    // Tone comes from Y directly, not from CAM16 J.
    return {cam.hue, cam.chroma, lstarFromY(xyz[1])};
}

QColor colorFromHct(double hue, double chroma, double tone)
{
    // The two ends of the tone range return black and white without any search.
    if (tone <= 0)
        return QColor(0, 0, 0);
    if (tone >= 100)
        return QColor(255, 255, 255);
    // Wraps hue into [0, 360); for example −30 stays −30 after fmod and then becomes 330.
    hue = std::fmod(hue, 360.0);
    if (hue < 0)
        hue += 360;
    const double y = yFromLstar(tone);
    const Vec3 grey{y / 100, y / 100, y / 100};
    // A negative chroma is asked for as 0.
    const std::optional<Vec3> asked = linearAt(hue, std::max(0.0, chroma), y);
    if (inGamut(asked))
        return colorFromLinear(*asked);
    // Too much chroma: the largest that fits, by bisection from the achromatic axis.
    if (chroma > 0 && inGamut(linearAt(hue, 0, y))) {
        double lo = 0, hi = chroma;
        for (int i = 0; i < 14; ++i) {
            const double mid = (lo + hi) / 2;
            (inGamut(linearAt(hue, mid, y)) ? lo : hi) = mid;
        }
        // lo is either 0 (checked above) or a mid that passed inGamut, so the optional holds a
        // value.
        return colorFromLinear(*linearAt(hue, lo, y));
    }
    // Near white or black even the CAM16 neutral may lie outside sRGB.
    return colorFromLinear(asked ? towardsGrey(*asked, y) : grey);
}

CorePalettes CorePalettes::fromSeed(const QColor &seed)
{
    // Primary keeps the seed hue with chroma at least 48, tertiary turns the hue by 60
    // (colorFromHct wraps values past 360), and error uses a fixed hue and chroma.
    const Hct s = hctFromColor(seed);
    return {TonalPalette(s.hue, std::max(48.0, s.chroma)),
            TonalPalette(s.hue, 16),
            TonalPalette(s.hue + 60, 24),
            TonalPalette(s.hue, 4),
            TonalPalette(s.hue, 8),
            TonalPalette(25, 84)};
}

ColorScheme generateColorScheme(const QColor &seed, bool dark)
{
    // The palettes are rebuilt on every call, and every role below runs a fresh colorFromHct
    // search.
    const CorePalettes p = CorePalettes::fromSeed(seed);
    ColorScheme s;
    s.dark = dark;
    // Accent roles: light 40 / 100 / 90 / 10, dark 80 / 20 / 30 / 90.
    auto accent = [dark](const TonalPalette &pal, QColor &role, QColor &on, QColor &container, QColor &onContainer) {
        role = pal.tone(dark ? 80 : 40);
        on = pal.tone(dark ? 20 : 100);
        container = pal.tone(dark ? 30 : 90);
        onContainer = pal.tone(dark ? 90 : 10);
    };
    accent(p.primary, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer);
    accent(p.secondary, s.secondary, s.onSecondary, s.secondaryContainer, s.onSecondaryContainer);
    accent(p.tertiary, s.tertiary, s.onTertiary, s.tertiaryContainer, s.onTertiaryContainer);
    accent(p.error, s.error, s.onError, s.errorContainer, s.onErrorContainer);
    s.surface = p.neutral.tone(dark ? 10 : 99);
    s.onSurface = p.neutral.tone(dark ? 90 : 10);
    s.surfaceVariant = p.neutralVariant.tone(dark ? 30 : 90);
    s.onSurfaceVariant = p.neutralVariant.tone(dark ? 80 : 30);
    s.outline = p.neutralVariant.tone(dark ? 60 : 50);
    s.outlineVariant = p.neutralVariant.tone(dark ? 30 : 80);
    // Tone 0 returns pure black in colorFromHct whatever the palette, so shadow and scrim are both
    // black.
    s.shadow = p.neutral.tone(0);
    s.scrim = p.neutral.tone(0);
    s.inverseSurface = p.neutral.tone(dark ? 90 : 20);
    s.onInverseSurface = p.neutral.tone(dark ? 20 : 95);
    s.inversePrimary = p.primary.tone(dark ? 40 : 80);
    // surfaceTint is a copy of the primary role.
    s.surfaceTint = s.primary;
    return s;
}
