// Draws the two pictures stored inside the program and writes them as base64
// text broken into lines of 76 characters:
//
//   core/images/logo.png.b64        2400 x 650 PNG, RGBA, transparent
//   core/images/background.jpg.b64  2048 x 1365 JPEG, RGB
//   packaging/icons/orvenna-{48,128,256}.png and orvenna.svg: the desktop
//                                   icon, the logo's seal alone
//
// Run by hand from the repository root (or pass the root as the first
// argument); "--preview DIR" also writes viewable copies into DIR.
// Everything is deterministic: the noise comes from fixed seeds.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace orvenna {
namespace {

constexpr int LOGO_WIDTH = 2400;
constexpr int LOGO_HEIGHT = 650;
constexpr int BACKGROUND_WIDTH = 2048;
constexpr int BACKGROUND_HEIGHT = 1365;
constexpr int JPEG_QUALITY = 80;
const QString FONT_DIR = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// ---------------------------------------------------------------- noise

std::uint32_t hash_u32(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Uniform value in [0, 1) for an integer lattice point.
double lattice(int x, int y, std::uint32_t seed)
{
    const std::uint32_t h = hash_u32(static_cast<std::uint32_t>(x) * 0x9e3779b1U
                                     ^ hash_u32(static_cast<std::uint32_t>(y) + seed * 0x85ebca6bU));
    return (h >> 8) * (1.0 / 16777216.0);
}

double smooth(double t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

// Value noise in [0, 1).
double value_noise(double x, double y, std::uint32_t seed)
{
    const int xi = static_cast<int>(std::floor(x));
    const int yi = static_cast<int>(std::floor(y));
    const double tx = smooth(x - xi);
    const double ty = smooth(y - yi);
    const double a = lattice(xi, yi, seed);
    const double b = lattice(xi + 1, yi, seed);
    const double c = lattice(xi, yi + 1, seed);
    const double d = lattice(xi + 1, yi + 1, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

// Fractal sum of value noise, normalised to roughly [0, 1].
double fbm(double x, double y, std::uint32_t seed, int octaves, double gain = 0.5)
{
    double sum = 0.0;
    double amp = 1.0;
    double norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value_noise(x, y, seed + static_cast<std::uint32_t>(i) * 101U);
        norm += amp;
        amp *= gain;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// Small deterministic generator for the grain and the trees.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) { }
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
    double gaussian()
    {
        // Sum of four uniforms: close enough to a bell for film grain.
        return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508;
    }

private:
    std::uint64_t state_;
};

// ---------------------------------------------------------------- colour

struct Rgb {
    double r, g, b;
};

Rgb mixc(const Rgb& a, const Rgb& b, double t)
{
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)};
}

Rgb scale(const Rgb& a, double f)
{
    return {a.r * f, a.g * f, a.b * f};
}

Rgb hex(unsigned v)
{
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// ---------------------------------------------------------------- background

struct Layer {
    double base;  // ridge height as a fraction of the image height
    double amplitude;  // ridge swing as a fraction of the image height
    double frequency;  // ridge features across the width
    std::uint32_t seed;
    Rgb color;  // colour before the atmosphere
    double distance;  // 0 near .. 1 far: how much haze covers the layer
    double trees;  // height of the tree line in pixels (0: bare)
    double treeDensity;  // trees per 100 px
};

// Height profile of one layer in pixel rows: the bare ridge line, and the top
// edge of the land with a fringe of conifers for the nearer layers.
struct Profile {
    std::vector<double> ridge;
    std::vector<double> top;
};

Profile ridge_profile(const Layer& layer, int width, int height)
{
    std::vector<double> top(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double u = x / static_cast<double>(width) * layer.frequency;
        // Ridged noise makes sharper crests than plain noise.
        const double broad = fbm(u, 0.5, layer.seed, 5, 0.48);
        const double crest = 1.0 - std::abs(fbm(u * 1.7, 3.5, layer.seed + 77U, 4) * 2.0 - 1.0);
        const double h = 0.72 * broad + 0.28 * crest;
        top[static_cast<size_t>(x)] = (1.0 - layer.base - layer.amplitude * (h - 0.5) * 2.0) * height;
    }
    Profile profile{top, top};
    if (layer.trees > 0.0) {
        Rng rng(layer.seed * 7919ULL + 13ULL);
        std::vector<double> canopy(static_cast<size_t>(width), 0.0);
        const int count = static_cast<int>(width / 100.0 * layer.treeDensity);
        for (int i = 0; i < count; ++i) {
            const double cx = rng.uniform() * width;
            // Woods gather in patches: thin out where the patch noise is low.
            const double patch = fbm(cx / width * 6.0, 9.0, layer.seed + 5U, 3);
            if (rng.uniform() > smoothstep(0.35, 0.6, patch))
                continue;
            const double h = layer.trees * (0.55 + 0.6 * rng.uniform());
            const double halfWidth = h * (0.16 + 0.08 * rng.uniform());
            const int x0 = std::max(0, static_cast<int>(cx - halfWidth));
            const int x1 = std::min(width - 1, static_cast<int>(cx + halfWidth) + 1);
            for (int x = x0; x <= x1; ++x) {
                const double d = std::abs(x - cx) / halfWidth;
                if (d >= 1.0)
                    continue;
                // A slightly ragged spruce outline.
                const double jag = 1.0 - 0.12 * std::abs(std::sin((x - cx) * 0.9 + i));
                const double v = h * (1.0 - std::pow(d, 0.85)) * jag;
                canopy[static_cast<size_t>(x)] = std::max(canopy[static_cast<size_t>(x)], v);
            }
        }
        for (int x = 0; x < width; ++x)
            profile.top[static_cast<size_t>(x)] -= canopy[static_cast<size_t>(x)];
    }
    return profile;
}

QImage draw_background()
{
    const int W = BACKGROUND_WIDTH;
    const int H = BACKGROUND_HEIGHT;

    const Rgb skyTop = hex(0x6f9fd0);
    const Rgb skyMid = hex(0xa9c6e2);
    const Rgb horizon = hex(0xf1e7d6);
    const Rgb haze = hex(0xd9e0e6);
    const Rgb sunColor = hex(0xfff3dc);
    const double sunX = 0.64 * W;
    const double sunY = 0.36 * H;

    // Far to near.
    const std::array<Layer, 6> layers = {{
        {0.575, 0.090, 2.2, 11U, hex(0x7d90ad), 0.90, 0.0, 0.0},
        {0.515, 0.090, 3.0, 23U, hex(0x63799a), 0.74, 0.0, 0.0},
        {0.440, 0.085, 3.4, 37U, hex(0x455f62), 0.56, 4.0, 120.0},
        {0.355, 0.090, 2.6, 41U, hex(0x34523f), 0.38, 9.0, 90.0},
        {0.245, 0.085, 2.0, 53U, hex(0x2c4a2c), 0.18, 20.0, 70.0},
        {0.110, 0.055, 1.3, 67U, hex(0x55693a), 0.02, 0.0, 0.0},
    }};
    std::vector<Profile> profiles;
    for (const Layer& layer : layers)
        profiles.push_back(ridge_profile(layer, W, H));

    std::vector<Rgb> pixels(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const double fy = y / static_cast<double>(H);
            // Sky: deep blue overhead, warm and pale towards the horizon.
            Rgb c = fy < 0.25 ? mixc(skyTop, skyMid, smoothstep(0.0, 0.25, fy))
                              : mixc(skyMid, horizon, smoothstep(0.25, 0.55, fy));
            const double dx = (x - sunX) / W;
            const double dy = (y - sunY) / H;
            const double sunDist = std::sqrt(dx * dx + dy * dy * 1.6);
            const double glow = std::exp(-sunDist * 7.0) * 0.55 + std::exp(-sunDist * 30.0) * 0.35;
            c = mixc(c, sunColor, clamp01(glow));

            // Soft clouds, flattened and thinning towards the horizon.
            const double cn = fbm(x / 520.0, y / 150.0, 401U, 6, 0.55);
            const double wisp = fbm(x / 180.0, y / 60.0, 433U, 4);
            double cloud = smoothstep(0.50, 0.72, cn * 0.85 + wisp * 0.15) * (1.0 - smoothstep(0.22, 0.48, fy));
            const Rgb cloudLit = mixc(hex(0xfbf8f3), sunColor, 0.3);
            const Rgb cloudShade = hex(0xc5d0dc);
            const Rgb cloudColor = mixc(cloudShade, cloudLit, smoothstep(0.45, 0.8, cn + 0.08 * (1.0 - fy)));
            c = mixc(c, cloudColor, cloud * 0.85);

            for (size_t i = 0; i < layers.size(); ++i) {
                const Layer& L = layers[i];
                const Profile& pr = profiles[i];
                const double coverage = clamp01(y - pr.top[static_cast<size_t>(x)] + 0.5);
                if (coverage <= 0.0)
                    continue;
                // Pixels below the bare ridge line (trees stand above it: negative).
                const double depth = std::max(0.0, y - pr.ridge[static_cast<size_t>(x)]);
                // Texture: broad light and shade, and the mottle of tree crowns
                // that grows finer with distance.
                const double detailScale = 60.0 + 240.0 * L.distance;
                const double tex = fbm(x / detailScale, y / (detailScale * 0.6), L.seed + 900U, 5);
                const double crown = 3.0 + 9.0 * (1.0 - L.distance);
                const double canopy = fbm(x / crown, y / (crown * 0.8), L.seed + 1300U, 3);
                const double woods =
                    L.trees > 0.0 ? smoothstep(0.40, 0.62, fbm(x / 300.0, y / 90.0, L.seed + 5U, 3)) : 0.0;
                // Light from the sun side: compare the ridge a little to the left and right.
                const size_t xl = static_cast<size_t>(std::max(0, x - 40));
                const size_t xr = static_cast<size_t>(std::min(W - 1, x + 40));
                const double slope = (pr.ridge[xr] - pr.ridge[xl]) / 80.0;
                const double sunSide = slope * std::tanh((x - sunX) / 300.0);
                double light = 0.86 + 0.34 * (tex - 0.5) + 0.22 * std::clamp(sunSide, -1.0, 1.0);
                light += (1.0 - L.distance) * (0.10 + 0.30 * woods) * (canopy - 0.5);
                light -= 0.12 * woods * (1.0 - L.distance);
                // The crest catches more light than the folds below it.
                light += 0.08 * std::exp(-depth / 25.0);
                Rgb land = scale(L.color, light);
                // Foreground: a meadow of dry and green grass with darker shrubs.
                if (i + 1 == layers.size()) {
                    const double field = smoothstep(0.40, 0.70, fbm(x / 500.0, y / 140.0, 977U, 4));
                    land = mixc(land, scale(hex(0x9a9458), 0.85 + 0.3 * tex), field * 0.65);
                    // Nearer ground shows larger features.
                    const double near = 0.4 + 1.2 * smoothstep(0.75, 1.0, fy);
                    const double shrub = smoothstep(0.64, 0.76, fbm(x / (22.0 * near), y / (11.0 * near), 983U, 4));
                    land = mixc(land, scale(hex(0x3a4d2a), 0.8 + 0.4 * canopy), shrub * 0.55);
                    const double grass = fbm(x / (1.6 * near), y / (12.0 * near), 991U, 2);
                    land = scale(land, 0.88 + 0.24 * grass);
                }
                // Haze that thickens with distance, and mist settling in the valley at the foot of each layer.
                const double valley = smoothstep(0.0, 1.0, depth / (H * (0.05 + 0.08 * (1.0 - L.distance))));
                double mist = L.distance * 0.9 + (1.0 - L.distance) * 0.35 * valley * (1.0 - L.distance * 0.3);
                if (i + 1 == layers.size())
                    mist = 0.04 * (1.0 - smoothstep(0.0, 200.0, depth));
                const Rgb hazeHere = mixc(haze, horizon, 0.45 * std::exp(-sunDist * 3.0));
                land = mixc(land, hazeHere, clamp01(mist));
                c = mixc(c, land, coverage);
            }
            pixels[static_cast<size_t>(y) * W + x] = c;
        }
    }

    // A faint haze band low in the picture, a gentle vignette and film grain.
    QImage image(W, H, QImage::Format_RGB32);
    Rng grain(20240611ULL);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            Rgb c = pixels[static_cast<size_t>(y) * W + x];
            const double band = std::exp(-std::pow((y / static_cast<double>(H) - 0.62) / 0.09, 2.0));
            c = mixc(c, hex(0xe6e9ec), 0.12 * band);
            const double vx = (x - W * 0.5) / (W * 0.5);
            const double vy = (y - H * 0.5) / (H * 0.5);
            const double vignette = 1.0 - 0.10 * std::pow(vx * vx * 0.8 + vy * vy, 1.4);
            c = scale(c, vignette);
            const double g = grain.gaussian() * 0.009;
            auto channel = [g](double v) { return std::clamp(static_cast<int>(std::lround((v + g) * 255.0)), 0, 255); };
            line[x] = qRgb(channel(c.r), channel(c.g), channel(c.b));
        }
    }
    return image;
}

// ---------------------------------------------------------------- logo

QString load_font(const QString& file)
{
    const int id = QFontDatabase::addApplicationFont(FONT_DIR + file);
    if (id < 0) {
        std::fprintf(stderr, "cannot load font %s\n", qPrintable(FONT_DIR + file));
        return {};
    }
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

QPainterPath text_path(const QString& family, const QString& style, const QString& text, double pixel_size,
                       double tracking = 0.0)
{
    QFont font = QFontDatabase::font(family, style, 12);
    font.setPixelSize(static_cast<int>(pixel_size));
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking * pixel_size);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// The mark: a round seal in the scheme's gradient holding a two-leaf sprout.
const QColor DEEP(0xdf, 0x00, 0xff);
const QColor PINK(0xff, 0x66, 0xef);

QPainterPath leaf(double length, double width)
{
    // A leaf pointing along +x from the origin.
    QPainterPath p;
    p.moveTo(0, 0);
    p.cubicTo(length * 0.30, -width, length * 0.75, -width * 0.9, length, 0);
    p.cubicTo(length * 0.75, width * 0.55, length * 0.30, width * 0.7, 0, 0);
    p.closeSubpath();
    return p;
}

// The seal filling the square `seal`; the painter's pen is left off.
void draw_seal(QPainter& p, const QRectF& seal)
{
    QLinearGradient sealFill(seal.topLeft(), seal.bottomRight());
    sealFill.setColorAt(0.0, DEEP);
    sealFill.setColorAt(1.0, PINK);
    p.setPen(Qt::NoPen);
    p.setBrush(sealFill);
    p.drawEllipse(seal);

    // Sprout: a curved stem and two leaves in white, centred in the seal.
    p.save();
    const double unit = seal.width() / 100.0;
    p.translate(seal.center().x(), seal.center().y());
    p.setBrush(QColor(255, 255, 255, 248));
    QPainterPath stem;
    stem.moveTo(-2.2 * unit, 30 * unit);
    stem.cubicTo(-2.8 * unit, 14 * unit, -1.0 * unit, 0, 2.0 * unit, -10 * unit);
    stem.lineTo(6.0 * unit, -8.5 * unit);
    stem.cubicTo(3.0 * unit, 1 * unit, 2.0 * unit, 14 * unit, 2.2 * unit, 30 * unit);
    stem.closeSubpath();
    p.drawPath(stem);
    p.save();
    p.translate(0.0, 6 * unit);
    p.rotate(-150);
    p.drawPath(leaf(30 * unit, 14 * unit));
    p.restore();
    p.save();
    p.translate(3.5 * unit, -9 * unit);
    p.rotate(-40);
    p.drawPath(leaf(34 * unit, 16 * unit));
    p.restore();
    p.restore();
}

// The desktop icon: the seal alone in a square of the given side, with a
// margin of a fortieth of its diameter.
void draw_icon(QPainter& p, double side)
{
    const double margin = side / 42.0;
    draw_seal(p, QRectF(margin, margin, side - 2 * margin, side - 2 * margin));
}

QImage draw_logo()
{
    const QString sansBold = load_font(QStringLiteral("DejaVuSans-Bold.ttf"));
    const QString sansBook = load_font(QStringLiteral("DejaVuSans.ttf"));
    if (sansBold.isEmpty() || sansBook.isEmpty())
        return {};

    QImage image(LOGO_WIDTH, LOGO_HEIGHT, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    const QColor deep = DEEP;
    const QColor pink = PINK;
    const QColor pale(0xf7, 0x9a, 0xee);

    // Wordmark paths at a reference size, then scaled to fill the space.
    const double ref = 400.0;
    QPainterPath word = text_path(sansBold, QStringLiteral("Bold"), QStringLiteral("Orvenna"), ref);
    QPainterPath version = text_path(sansBook, QStringLiteral("Book"), QStringLiteral("2.0"), ref, -0.07);
    const QRectF wordBox = word.boundingRect();
    const double gap = ref * 0.30;
    version.translate(wordBox.right() + gap - version.boundingRect().left(), 0);
    const QRectF textBox = wordBox.united(version.boundingRect());

    const double margin = 70.0;
    const double markSize = LOGO_HEIGHT - 2 * 80.0;  // diameter of the seal
    const double markGap = 100.0;
    const double textRoom = LOGO_WIDTH - 2 * margin - markSize - markGap;
    const double s = std::min(textRoom / textBox.width(), (LOGO_HEIGHT - 2 * 95.0) / textBox.height());
    const double groupWidth = markSize + markGap + textBox.width() * s;
    const double left = (LOGO_WIDTH - groupWidth) / 2.0;

    draw_seal(p, QRectF(left, (LOGO_HEIGHT - markSize) / 2.0, markSize, markSize));

    // Wordmark, its cap height centred on the seal.
    const double textLeft = left + markSize + markGap;
    const double textTop = (LOGO_HEIGHT - textBox.height() * s) / 2.0;
    QTransform place;
    place.translate(textLeft - textBox.left() * s, textTop - textBox.top() * s);
    place.scale(s, s);
    const QPainterPath wordPlaced = place.map(word);
    const QPainterPath versionPlaced = place.map(version);

    const QRectF wb = wordPlaced.boundingRect();
    QLinearGradient wordFill(wb.topLeft(), wb.topRight());
    wordFill.setColorAt(0.0, deep);
    wordFill.setColorAt(1.0, pink);
    p.setBrush(wordFill);
    p.drawPath(wordPlaced);

    p.setBrush(pale);
    p.drawPath(versionPlaced);
    p.end();
    return image;
}

// ---------------------------------------------------------------- output

QByteArray encode_lines(const QByteArray& bytes)
{
    const QByteArray text = bytes.toBase64();
    QByteArray out;
    out.reserve(text.size() + text.size() / 76 + 2);
    for (qsizetype i = 0; i < text.size(); i += 76) {
        out += text.mid(i, 76);
        out += '\n';
    }
    return out;
}

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray encoded_image(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        return {};
    return bytes;
}

// The desktop icons, drawn afresh at each size rather than scaled: PNGs in
// the sizes of the hicolor theme and the scalable SVG.
bool write_icons(const QString& dir)
{
    for (const int size : {48, 128, 256}) {
        QImage icon(size, size, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        {
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing, true);
            draw_icon(p, size);
        }
        if (!write_file(dir + QStringLiteral("/orvenna-%1.png").arg(size), encoded_image(icon, "PNG", -1)))
            return false;
    }
    QSvgGenerator svg;
    svg.setFileName(dir + QStringLiteral("/orvenna.svg"));
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Orvenna"));
    svg.setDescription(QStringLiteral("The seal of the Orvenna logo"));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "cannot write %s/orvenna.svg\n", qPrintable(dir));
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    draw_icon(p, 256);
    return p.end();
}

int run(const QStringList& args)
{
    QString root = QStringLiteral(".");
    QString preview;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--preview") && i + 1 < args.size())
            preview = args[++i];
        else
            root = args[i];
    }
    const QString outDir = root + QStringLiteral("/core/images");
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    const QImage logo = draw_logo();
    if (logo.isNull())
        return 1;
    const QByteArray png = encoded_image(logo, "PNG", -1);
    const QImage background = draw_background();
    const QByteArray jpg = encoded_image(background, "JPG", JPEG_QUALITY);
    if (png.isEmpty() || jpg.isEmpty()) {
        std::fprintf(stderr, "encoding failed\n");
        return 1;
    }
    if (!write_file(outDir + QStringLiteral("/logo.png.b64"), encode_lines(png))
        || !write_file(outDir + QStringLiteral("/background.jpg.b64"), encode_lines(jpg)))
        return 1;
    if (!QDir().mkpath(root + QStringLiteral("/packaging/icons"))
        || !write_icons(root + QStringLiteral("/packaging/icons")))
        return 1;

    std::printf("logo.png %lld bytes, background.jpg %lld bytes\n", static_cast<long long>(png.size()),
                static_cast<long long>(jpg.size()));

    if (!preview.isEmpty()) {
        QDir().mkpath(preview);
        write_file(preview + QStringLiteral("/logo.png"), png);
        write_file(preview + QStringLiteral("/background.jpg"), jpg);
        // The logo over white and the background as the main window shows it.
        QImage onWhite(logo.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, logo);
        onWhite.save(preview + QStringLiteral("/logo_on_white.png"));
        QImage faded(background.size(), QImage::Format_RGB32);
        faded.fill(Qt::white);
        {
            QPainter fp(&faded);
            fp.setOpacity(0.2);
            fp.drawImage(0, 0, background.convertToFormat(QImage::Format_Grayscale8));
        }
        faded.save(preview + QStringLiteral("/background_faded.png"));
        background.save(preview + QStringLiteral("/background.png"));
    }
    return 0;
}

}  // namespace
}  // namespace orvenna

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orvenna::run(QGuiApplication::arguments());
}
