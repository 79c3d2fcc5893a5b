/*
 * Builds small matrix/curve ICC profiles byte by byte and keeps them as files in the cache folder.
 * A table holds the primaries and gamma of each space; small writers turn these into big-endian
 * tag bodies, and a builder joins header, tag table and bodies into one profile. The lookup by
 * name builds the bytes on each call and compares them with the cached file, so a stale or damaged
 * file is replaced. A mutex keeps threads of this process from writing at the same time.
 */
#include "IccProfiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace vesk {

namespace {

struct Primaries {
    const char* name;
    const char* description;
    std::array<double, 9> xyz;   // D50-adapted columns: red XYZ, green XYZ, blue XYZ
    // 563/256 is the gamma 2.19921875, chosen as a fraction that the 8.8 fixed-point curve tag
    // stores exactly.
    double gamma;
};

const Primaries kSpaces[] = {
    {"adobergb", "Adobe RGB (1998) compatible",
     {0.60974, 0.31111, 0.01947, 0.20528, 0.62567, 0.06087, 0.14919, 0.06322, 0.74457}, 563.0 / 256.0},
    {"prophoto", "ProPhoto RGB compatible",
     {0.79767, 0.28804, 0.0, 0.13519, 0.71188, 0.0, 0.03134, 0.00009, 0.82491}, 1.8},
};

// ICC numbers are big-endian, so the highest byte goes first whatever the machine's own order.
void put32(QByteArray& b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xff));
}

// Signed 16.16 fixed point: 0.9642 * 65536 rounds to 63190, stored as 0x0000F6D6.
void putFixed(QByteArray& b, double v)
{
    put32(b, uint32_t(int32_t(std::lround(v * 65536.0))));
}

QByteArray xyzTag(double x, double y, double z)
{
    QByteArray t("XYZ ", 4);
    put32(t, 0);
    putFixed(t, x);
    putFixed(t, y);
    putFixed(t, z);
    return t;
}

// A curve with a count of 1 holds a single gamma in 8.8 fixed point instead of a table: 1.8 * 256
// rounds to 461, stored as 0x01CD.
QByteArray curveTag(double gamma)
{
    QByteArray t("curv", 4);
    put32(t, 0);
    put32(t, 1);
    const uint16_t g = uint16_t(std::lround(gamma * 256.0));
    t.append(char(g >> 8)).append(char(g & 0xff));
    t.append(2, '\0');   // pad to four bytes
    return t;
}

QByteArray descTag(const char* text)
{
    QByteArray t("desc", 4);
    put32(t, 0);
    const QByteArray ascii(text);
    // The stored length counts the terminating zero as well.
    put32(t, uint32_t(ascii.size() + 1));
    t.append(ascii).append('\0');
    t.append(QByteArray(4 + 4 + 2 + 1 + 67, '\0'));   // empty Unicode and ScriptCode parts
    // Bodies are laid end to end, so each must fill whole groups of four bytes for the next to
    // start aligned: "ProPhoto RGB compatible" gives 114 bytes, padded to 116.
    while (t.size() % 4)
        t.append('\0');
    return t;
}

QByteArray makeProfile(const Primaries& p)
{
    const std::array<std::pair<const char*, QByteArray>, 8> tags{{
        {"desc", descTag(p.description)},
        {"wtpt", xyzTag(0.9642, 1.0, 0.8249)},
        {"rXYZ", xyzTag(p.xyz[0], p.xyz[1], p.xyz[2])},
        {"gXYZ", xyzTag(p.xyz[3], p.xyz[4], p.xyz[5])},
        {"bXYZ", xyzTag(p.xyz[6], p.xyz[7], p.xyz[8])},
        {"rTRC", curveTag(p.gamma)},
        {"gTRC", curveTag(p.gamma)},
        {"bTRC", curveTag(p.gamma)},
    }};
    QByteArray table;
    QByteArray data;
    // Tag offsets count from the start of the file: 128 bytes of header, 4 for the tag count and
    // 12 for each of 8 entries put the first body at 228.
    const uint32_t dataStart = 128 + 4 + uint32_t(tags.size()) * 12;
    put32(table, uint32_t(tags.size()));
    for (const auto& [sig, body] : tags) {
        table.append(sig, 4);
        put32(table, dataStart + uint32_t(data.size()));
        put32(table, uint32_t(body.size()));
        data.append(body);
    }
    QByteArray header;
    put32(header, uint32_t(128 + table.size() + data.size()));
    header.append("none", 4);
    put32(header, 0x02100000);   // version 2.1
    header.append("mntr", 4).append("RGB ", 4).append("XYZ ", 4);
    // A zero date keeps the bytes the same from run to run, which the comparison with the cached
    // file relies on.
    header.append(QByteArray(12, '\0'));   // date
    header.append("acsp", 4).append(QByteArray(4, '\0'));
    put32(header, 0);   // flags
    header.append(QByteArray(8, '\0'));    // device maker and model
    header.append(QByteArray(8, '\0'));    // attributes
    put32(header, 0);   // perceptual intent
    putFixed(header, 0.9642);
    putFixed(header, 1.0);
    putFixed(header, 0.8249);
    header.append(QByteArray(4, '\0'));    // creator
    // The fields so far take 84 bytes; the rest is zero up to the fixed 128 that the offsets
    // assume.
    header.append(QByteArray(128 - header.size(), '\0'));
    return header + table + data;
}

} // namespace

QString builtInProfilePath(const QString& name)
{
    static std::mutex lock;
    std::lock_guard guard(lock);
    for (const Primaries& p : kSpaces) {
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) != 0)
            continue;
        QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (dir.isEmpty())
            dir = QDir::tempPath();
        dir += QStringLiteral("/vesk-profiles");
        const QString path = dir + QLatin1Char('/') + QLatin1String(p.name) + QStringLiteral(".icc");
        const QByteArray bytes = makeProfile(p);
        QFile existing(path);
        if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.read(bytes.size()) == bytes)
            return path;
        QDir().mkpath(dir);
        // QSaveFile writes to a temporary file and renames it on commit, so a reader never meets a
        // half-written profile under this path.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            return {};
        return path;
    }
    return {};
}

} // namespace vesk
