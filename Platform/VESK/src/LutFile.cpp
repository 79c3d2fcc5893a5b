/*
 * Reads colour lookup tables from text files and turns each into a Lut3D cube of three floats per
 * entry, with red varying fastest. loadLut checks the file and its cache, then passes the bytes to
 * parseLut, which picks a parser by suffix and limits the values it gets back. A parser returns
 * either a complete table or null with a message in error. Failed parses are cached like good
 * ones, and the mutex guards only the cache, not the reading.
 */
#include "LutFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace vesk {

namespace {

// Entries per side; 129 cubed is 2,146,689 entries.
constexpr int kMaxSize = 129;
// No table holds more entries than the largest cube; a file with more is refused before it is all kept.
constexpr size_t kMaxEntries = size_t(kMaxSize) * kMaxSize * kMaxSize;

// The whole number after a keyword, as in "LUT_3D_SIZE 33"; 0 when there is none.
int keywordNumber(const QString& line)
{
    const QStringList parts = line.simplified().split(u' ');
    // A second word that is not a number also gives 0, which the size checks in parseCube refuse.
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

using LutPtr = std::shared_ptr<Lut3D>;

// The numbers of a line, apart by white space or commas; empty when any part is not a number.
std::vector<double> numbersOf(const QString& line)
{
    std::vector<double> v;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && (line[i].isSpace() || line[i] == u','))
            ++i;
        const qsizetype start = i;
        while (i < n && !line[i].isSpace() && line[i] != u',')
            ++i;
        if (i == start)
            break;
        bool ok = false;
        const double d = QStringView(line).mid(start, i - start).toDouble(&ok);
        // One bad part empties the whole result, so "1 2 x" cannot pass for a shorter valid line.
        // Callers rely on the count alone.
        if (!ok)
            return {};
        v.push_back(d);
    }
    return v;
}

// A one-dimensional table applied per channel becomes a cube, so one code path applies both.
LutPtr cubeFrom1D(const std::vector<float>& table, int entries)
{
    auto lut = std::make_shared<Lut3D>();
    lut->size = 33;
    const int n = lut->size;
    lut->rgb.resize(size_t(n) * n * n * 3);
    auto sample = [&](int channel, double t) {
        // With 5 entries, t = 0.625 gives position 2.5, the mean of entries 2 and 3. At t = 1 the
        // index is held to 3 with f = 1, which yields the last entry without reading past it. The
        // table must have at least two entries.
        const double pos = t * (entries - 1);
        const int i = std::min(int(pos), entries - 2);
        const double f = pos - i;
        return float(table[size_t(i) * 3 + channel] * (1 - f) + table[size_t(i + 1) * 3 + channel] * f);
    };
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Red moves by 3 floats, green by 99 and blue by 3267.
                const size_t o = ((size_t(b) * n + g) * n + r) * 3;
                lut->rgb[o] = sample(0, r / double(n - 1));
                lut->rgb[o + 1] = sample(1, g / double(n - 1));
                lut->rgb[o + 2] = sample(2, b / double(n - 1));
            }
    return lut;
}

LutPtr parseCube(const QStringList& lines, QString* error)
{
    int size3 = 0, size1 = 0;
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    std::vector<float> values;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith(QLatin1String("TITLE")))
            continue;
        if (line.startsWith(QLatin1String("LUT_3D_SIZE"))) {
            size3 = keywordNumber(line);
            continue;
        }
        if (line.startsWith(QLatin1String("LUT_1D_SIZE"))) {
            size1 = keywordNumber(line);
            continue;
        }
        if (line.startsWith(QLatin1String("DOMAIN_MIN")) || line.startsWith(QLatin1String("DOMAIN_MAX"))) {
            const auto v = numbersOf(line.section(' ', 1, -1, QString::SectionSkipEmpty));
            if (v.size() == 3)
                for (int i = 0; i < 3; ++i)
                    (line.startsWith(QLatin1String("DOMAIN_MIN")) ? lo : hi)[i] = v[size_t(i)];
            continue;
        }
        if (line[0].isLetter())
            continue;   // other keywords
        const auto v = numbersOf(line);
        // A single malformed line refuses the whole file, since skipping it would shift every
        // later entry to a wrong place in the cube.
        if (v.size() != 3) {
            *error = QStringLiteral("Bad line in the LUT: \"%1\".").arg(line.left(40));
            return nullptr;
        }
        // Tested before the values are added, so memory stays bounded whatever size the file
        // declares.
        if (values.size() >= kMaxEntries * 3) {
            *error = QStringLiteral("The LUT has too many entries.");
            return nullptr;
        }
        for (int i = 0; i < 3; ++i)
            values.push_back(float((v[size_t(i)] - lo[i]) / std::max(1e-9, hi[i] - lo[i])));
    }
    // The count must match the declared size exactly. A missing size keyword leaves 0 and fails
    // the lower bound, and the upper bound is checked before the product is formed.
    if (size3 >= 2 && size3 <= kMaxSize && values.size() == size_t(size3) * size3 * size3 * 3) {
        auto lut = std::make_shared<Lut3D>();
        lut->size = size3;
        lut->rgb = std::move(values);
        return lut;
    }
    if (size1 >= 2 && size1 <= 65536 && values.size() == size_t(size1) * 3)
        return cubeFrom1D(values, size1);
    *error = QStringLiteral("The LUT's size does not match its entries.");
    return nullptr;
}

// Autodesk .3dl: a line of input sample positions, then integer triples, blue varying fastest.
LutPtr parse3dl(const QStringList& lines, QString* error)
{
    std::vector<std::vector<double>> rows;
    int grid = 0;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line[0].isLetter())
            continue;
        auto v = numbersOf(line);
        // The first line with more than three numbers holds the input positions. Only the fact
        // that it was met matters here; the cube size comes from counting the triples.
        if (v.size() > 3 && grid == 0) {
            grid = int(v.size());
            continue;
        }
        if (v.size() == 3)
            rows.push_back(std::move(v));
        if (rows.size() > kMaxEntries) {
            *error = QStringLiteral("The 3DL table has too many entries.");
            return nullptr;
        }
    }
    // The root is rounded, then checked by cubing: 4913 rows give 17 and pass, while 4914 also
    // round to 17 and are refused.
    const int n = int(std::lround(std::cbrt(double(rows.size()))));
    if (n < 2 || n > kMaxSize || size_t(n) * n * n != rows.size()) {
        *error = QStringLiteral("The 3DL table is incomplete.");
        return nullptr;
    }
    double top = 0;
    for (const auto& r : rows)
        for (double d : r)
            top = std::max(top, d);
    // The form states no bit depth, so the largest entry picks the full scale: a top of 4080
    // selects 4095, and that entry becomes about 0.996. A table that stays within 0..1 is taken as
    // already normalised.
    const double scale = top <= 1.0 ? 1.0 : top <= 1023 ? 1023.0 : top <= 4095 ? 4095.0 : top <= 65535 ? 65535.0 : top;
    auto lut = std::make_shared<Lut3D>();
    lut->size = n;
    lut->rgb.resize(rows.size() * 3);
    size_t i = 0;
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b, ++i) {
                // Here i follows the file, blue fastest, and o follows the cube, red fastest. With
                // n = 17 the second row is blue step 1 and lands at offset 867.
                const size_t o = ((size_t(b) * n + g) * n + r) * 3;
                for (int c = 0; c < 3; ++c)
                    lut->rgb[o + c] = float(rows[i][size_t(c)] / scale);
            }
    return lut;
}

// Cinespace .csp: header, three pre-LUT curves (ignored when they are the identity), the cube size, entries.
LutPtr parseCsp(const QStringList& lines, QString* error)
{
    std::vector<std::vector<double>> numeric;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line[0].isLetter())
            continue;
        auto v = numbersOf(line);
        if (!v.empty())
            numeric.push_back(std::move(v));
        // The 1024 spare lines leave room for the header and the curves ahead of the largest cube.
        if (numeric.size() > kMaxEntries + 1024) {
            *error = QStringLiteral("The CSP table has too many entries.");
            return nullptr;
        }
    }
    // The cube size is the first line of exactly three equal integers followed by enough triples.
    for (size_t i = 0; i < numeric.size(); ++i) {
        const auto& v = numeric[i];
        // Other lines can look like a size too, so a match is only a candidate: if too few lines
        // follow, or one of them is not a triple, the search goes on from the next line.
        if (v.size() != 3 || v[0] != v[1] || v[1] != v[2] || v[0] < 2 || v[0] > kMaxSize || v[0] != std::floor(v[0]))
            continue;
        const int n = int(v[0]);
        const size_t count = size_t(n) * n * n;
        if (numeric.size() - i - 1 < count)
            continue;
        auto lut = std::make_shared<Lut3D>();
        lut->size = n;
        lut->rgb.reserve(count * 3);
        bool ok = true;
        for (size_t k = 0; k < count && ok; ++k) {
            const auto& e = numeric[i + 1 + k];
            // The first row that is not a triple ends the loop, and the partly filled cube is
            // thrown away.
            ok = e.size() == 3;
            for (double d : e)
                lut->rgb.push_back(float(d));
        }
        if (ok)
            return lut;
    }
    *error = QStringLiteral("The CSP table is incomplete.");
    return nullptr;
}

// A .look file: XML with the cube size and its entries as hexadecimal little-endian floats.
LutPtr parseLook(const QString& text, QString* error)
{
    const auto size = QRegularExpression(QStringLiteral("<size>\\s*\"?(\\d+)\"?\\s*</size>")).match(text);
    const auto data = QRegularExpression(QStringLiteral("<data>\\s*\"?([0-9A-Fa-f\\s]+)\"?\\s*</data>")).match(text);
    if (!size.hasMatch() || !data.hasMatch()) {
        *error = QStringLiteral("The look file has no table.");
        return nullptr;
    }
    const int n = size.captured(1).toInt();
    const QByteArray bytes = QByteArray::fromHex(data.captured(1).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1());
    // Each entry takes 12 bytes, so a cube of 33 needs 431,244. A size too large for an int reads
    // as 0 and is refused here.
    if (n < 2 || n > kMaxSize || size_t(bytes.size()) != size_t(n) * n * n * 3 * 4) {
        *error = QStringLiteral("The look file's table has the wrong size.");
        return nullptr;
    }
    auto lut = std::make_shared<Lut3D>();
    lut->size = n;
    lut->rgb.resize(size_t(n) * n * n * 3);
    for (size_t i = 0; i < lut->rgb.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + i * 4;
        // Building the number by shifts gives the same result on any host byte order: bytes 00 00
        // 80 3F become 0x3F800000, which is 1.0. The copy through memcpy reinterprets the bits
        // without breaking aliasing rules.
        const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        float f;
        std::memcpy(&f, &bits, 4);
        lut->rgb[i] = std::isfinite(f) ? f : 0.f;
    }
    return lut;
}

} // namespace

std::shared_ptr<const Lut3D> parseLut(const QByteArray& bytes, const QString& suffix, QString* error)
{
    QString ignored;
    // Gives the parsers a place to write, so none of them has to test for null.
    if (!error)
        error = &ignored;
    // Text forms only: a NUL byte means a binary file under a LUT's name.
    if (bytes.contains('\0')) {
        *error = QStringLiteral("The file is not a LUT.");
        return nullptr;
    }
    const QString text = QString::fromUtf8(bytes);
    // A carriage return from Windows line ends stays on each line; the line parsers trim it.
    const QStringList lines = text.split('\n');
    const QString form = suffix.toLower();
    // Any suffix other than these three, or none, is read as a .cube file.
    LutPtr lut = form == "3dl" ? parse3dl(lines, error)
               : form == "csp" ? parseCsp(lines, error)
               : form == "look" ? parseLook(text, error)
                                : parseCube(lines, error);
    if (!lut)
        return nullptr;
    // Tables may reach past 0..1 a little; wild or missing numbers would only poison the picture.
    for (float& f : lut->rgb)
        f = std::isfinite(f) ? std::clamp(f, -4.f, 4.f) : 0.f;
    return lut;
}

std::shared_ptr<const Lut3D> loadLut(const QString& path, QString* error)
{
    // A null lut marks a failed attempt, and error then holds its message. The time and size tell
    // whether the file has changed since.
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        std::shared_ptr<const Lut3D> lut;
        QString error;
    };
    static std::mutex lock;
    static QHash<QString, Entry> cache;
    QString ignored;
    if (!error)
        error = &ignored;
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile()) {
        *error = QStringLiteral("The LUT file \"%1\" is missing.").arg(path);
        return nullptr;
    }
    const QString key = fi.absoluteFilePath();
    {
        // Released before the file is read, so parsing a large table does not block other lookups.
        // Two threads may parse the same file at once, and the later insert replaces an equal
        // entry.
        std::lock_guard guard(lock);
        auto it = cache.find(key);
        if (it != cache.end() && it->modified == fi.lastModified() && it->size == fi.size()) {
            if (!it->lut)
                *error = it->error;
            return it->lut;
        }
    }
    QFile file(path);
    Entry entry{fi.lastModified(), fi.size(), nullptr, {}};
    // An oversized file is refused without being opened. This failure is cached too and stands
    // until the file's time or size changes, whereas a missing file returned earlier and is looked
    // for again on each call.
    if (fi.size() > kMaxLutFileBytes || !file.open(QIODevice::ReadOnly))
        entry.error = QStringLiteral("Cannot read the LUT file \"%1\".").arg(path);
    else
        entry.lut = parseLut(file.read(kMaxLutFileBytes), fi.suffix(), &entry.error);
    if (!entry.lut)
        *error = entry.error;
    std::lock_guard guard(lock);
    cache.insert(key, entry);
    return entry.lut;
}

} // namespace vesk
