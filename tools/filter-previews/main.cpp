// Writes the filter catalogue's preview pictures: the preview scene through each filter the
// catalogue offers, as "<identifier>_after.jpg" in the given folder. A filter whose preview shows
// no change fails the run, so that no catalogue row shows an untouched picture.
//
// Usage: filter-previews OUTPUT_FOLDER RESOURCES_FOLDER
#include "PreviewScene.h"
#include "PreviewSettings.h"

#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "vesk/Engine.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kWidth = 240, kHeight = 160;
// Mean difference per channel, 0..255, below which a preview counts as unchanged, and the
// brightness spread below which it counts as a flat picture rather than a scene.
constexpr double kLeastChange = 1.5, kLeastSpread = 10;

double meanDifference(const vesk::Picture& a, const vesk::Picture& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const unsigned char *ra = a.constRow(y), *rb = b.constRow(y);
        for (int i = 0; i < 3 * a.width(); ++i)
            sum += std::abs(int(ra[i]) - int(rb[i]));
    }
    return sum / (3.0 * a.width() * a.height());
}

// The standard deviation of the brightness, 0..255: near 0 for a flat (or black) picture.
double brightnessSpread(const vesk::Picture& p)
{
    double sum = 0, squares = 0;
    for (int y = 0; y < p.height(); ++y) {
        const unsigned char* row = p.constRow(y);
        for (int x = 0; x < p.width(); ++x) {
            const double v = (row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3.0;
            sum += v;
            squares += v * v;
        }
    }
    const double n = std::max(1, p.width() * p.height());
    return std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
}

int fail(const QString& message)
{
    std::fprintf(stderr, "filter-previews: %s\n", qPrintable(message));
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail(QStringLiteral("usage: filter-previews OUTPUT_FOLDER RESOURCES_FOLDER"));
    const QDir output(QString::fromLocal8Bit(argv[1]));
    // Absolute: the colour table effect reads only an absolute path.
    const QDir resources(QDir::cleanPath(QDir(QString::fromLocal8Bit(argv[2])).absolutePath()));
    if (!QDir().mkpath(output.path()))
        return fail(QStringLiteral("cannot make %1").arg(output.path()));
    if (!vesk::initialize(resources.path()))
        return fail(QStringLiteral("the engine did not start"));

    QTemporaryDir scratch;
    filterpreviews::PreviewInputs inputs;
    inputs.width = kWidth;
    inputs.height = kHeight;
    inputs.lutPath = resources.filePath(QStringLiteral("DefaultLUTs/Teal and Orange.cube")).toStdString();
    inputs.texturePath = QDir(scratch.path()).filePath(QStringLiteral("light-leak.png")).toStdString();
    filterpreviews::lightLeakTexture(kWidth, kHeight).write_to_file(inputs.texturePath.c_str());

    const auto source = vesk::sourceFromLinear(filterpreviews::previewScene(kWidth, kHeight).copy_memory(), QStringLiteral("preview scene"));
    if (!source)
        return fail(source.error);
    // As the canvas shows it.
    vesk::RenderRequest request;
    request.fitSize = QSize(kWidth, kHeight);
    const auto before = vesk::render(**source.value, vesk::Stack{}, request);
    if (!before)
        return fail(before.error);

    int failures = 0, written = 0;
    for (const RVAdjustmentLayerDef& filter : RVAdjustmentLayerCatalog::definitions()) {
        if (filter.group.isEmpty())
            continue;
        vesk::Stack stack;
        stack.layers.push_back(filterpreviews::previewLayer(filter, inputs));
        const auto after = vesk::render(**source.value, stack, request);
        if (!after) {
            failures += fail(QStringLiteral("%1 did not render: %2").arg(filter.identifier, after.error));
            continue;
        }
        const double change = meanDifference(*before.value, *after.value);
        if (change < kLeastChange) {
            failures += fail(QStringLiteral("the preview of %1 shows no change (%2)").arg(filter.identifier).arg(change));
            continue;
        }
        if (brightnessSpread(*after.value) < kLeastSpread) {
            failures += fail(QStringLiteral("the preview of %1 is a flat picture").arg(filter.identifier));
            continue;
        }
        vesk::ExportOptions file;
        file.path = output.filePath(filter.identifier + QStringLiteral("_after.jpg"));
        file.format = QStringLiteral("jpeg");
        file.quality = 88;
        file.keepMetadata = false;
        const auto wrote = vesk::exportPicture(*after.value, file);
        if (!wrote) {
            failures += fail(QStringLiteral("%1: %2").arg(file.path, wrote.error));
            continue;
        }
        ++written;
    }
    std::printf("filter-previews: %d previews in %s\n", written, qPrintable(output.path()));
    return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
