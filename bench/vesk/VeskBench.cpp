// Engine benchmarks beside the standard tools, in one run on the same inputs.
//
//   vesk_bench [INPUT_DIR] [RAW_FILE] [--in-process] [benchmark flags]
//       INPUT_DIR holds in24.jpg from make-inputs.sh (default $VESK_BENCH_INPUTS or /tmp/cv-peers);
//       RAW_FILE, a real camera file measured beside the synthetic DNG (default $VESK_BENCH_RAW);
//       --in-process runs the in-process benchmarks alone
//
// Whole-process comparisons (median of 5 runs; peak resident memory of each process):
//   first preview   our load + low-resolution render at 1600 px  vs  vipsthumbnail -s 1600, at
//                   6, 12, 24 and 48 MP (the others resampled from in24.jpg at bench time)
//   RAW preview     our fast load + render at 1600 px            vs  dcraw_emu -h, on 24 MP DNGs
//                   made at bench time, one without a preview (half-size decode) and one with
//                   the camera's full-size JPEG preview in it (and RAW_FILE when given), in
//                   process and through the decode worker (peak memory: the larger process)
//   export          the five-adjustment edit through our stack   vs  the one-process libvips
//                                                                   pipeline, darktable-cli
//   wide gamut      first preview and export (to its own space) of the 24 MP photo in Display P3,
//                   its profile embedded                         vs  vipsthumbnail, libvips pipeline
// In process (Google Benchmark): the preview re-render after one parameter change, alone, with
// 1 and 10 masked layers above the edit, and with one local tone or contrast effect at full strength;
// the denoise tool's 1600 px preview without and with the noise reduction (its cost is the difference).
//
// Each row's two commands, to time one by one with any whole-process timer (/usr/bin/time -v),
// IN being the folder of make-inputs.sh and OUT a scratch folder (dcraw_emu: Debian's libraw-bin):
//   vesk_bench --child-resize IN/in24.jpg 0.5 OUT/in6.jpg     (0.7071: in12.jpg, 1.4142: in48.jpg)
//   vesk_bench --child-preview OUT/in6.jpg          vs  vipsthumbnail OUT/in6.jpg -s 1600 -o OUT/t.jpg
//   vesk_bench --child-dng OUT/in24.dng             (no preview)
//   vesk_bench --child-dng OUT/in24p.dng IN/in24.jpg  (that JPEG as the camera's preview)
//   vesk_bench --child-raw OUT/in24.dng             vs  dcraw_emu -h -Z - OUT/in24.dng
//   vesk_bench --child-raw-worker OUT/in24p.dng     vs  dcraw_emu -h -Z - OUT/in24p.dng
#include "vesk/EffectIDs.h"
#include "vesk/Engine.h"
#include "vesk/Mask.h"

#include "BenchRun.h"
#include "SyntheticDng.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kPreviewSide = 1600;
constexpr int kRuns = 5;

vesk::Stack fiveAdjustments(double exposure = 0.5)
{
    vesk::LayerState layer;
    layer.id = "DevelopAdjustmentLayer";
    layer.effects = {
        {vesk::ids::exposure, true, {{"Exposure", exposure}}},
        {vesk::ids::contrast, true, {{"Contrast", 15.0}}},
        {vesk::ids::saturation, true, {{"Saturation", 25.0}}},
        {vesk::ids::sharpen, true, {{"Amount", 100.0}, {"Radius", 1.0}}},
    };
    vesk::Stack stack;
    stack.layers.push_back(layer);
    return stack;
}

// ---- child work, each in its own process so that its peak memory is its own ----

// The editor's first picture: the file opened for a preview of that size, then rendered.
int childPreview(const char* in, bool raw = false)
{
    vesk::initialize({});
    vesk::LoadOptions options;
    options.previewSide = kPreviewSide;
    options.useFastRaw = raw;
    auto source = vesk::load(QString::fromUtf8(in), options);
    if (!source) {
        std::fprintf(stderr, "%s\n", qPrintable(source.error));
        return 1;
    }
    vesk::RenderRequest r;
    r.fitSize = QSize(kPreviewSide, kPreviewSide);
    r.lowResolution = true;
    auto picture = vesk::render(**source.value, fiveAdjustments(), r);
    return picture ? 0 : 1;
}

int childExport(const char* in, const char* out, const char* colorSpace = "srgb")
{
    vesk::initialize({});
    vesk::LoadOptions export_only;
    export_only.previewSide = 0;   // as a batch export opens a file: no small copy for the screen
    auto source = vesk::load(QString::fromUtf8(in), export_only);
    if (!source)
        return 1;
    vesk::ExportOptions o;
    o.path = QString::fromUtf8(out);
    o.quality = 90;
    o.colorSpace = QString::fromUtf8(colorSpace);
    auto done = vesk::exportImage(**source.value, fiveAdjustments(), o);
    if (!done)
        std::fprintf(stderr, "%s\n", qPrintable(done.error));
    return done ? 0 : 1;
}

// An editing session: preview, full pass, a 1:1 region, then the whole image at 1:1 with a
// spatial effect added, all on one decoded source (its peak memory is the editor's).
int childEdit(const char* in)
{
    vesk::initialize({});
    auto source = vesk::load(QString::fromUtf8(in));
    if (!source)
        return 1;
    vesk::Stack stack = fiveAdjustments();
    stack.layers[0].effects.push_back({vesk::ids::structure, true, {{"Amount", 40.0}}});
    vesk::RenderRequest r;
    r.fitSize = QSize(kPreviewSide, kPreviewSide);
    r.lowResolution = true;
    bool ok = bool(vesk::render(**source.value, stack, r));
    r.lowResolution = false;
    ok = ok && vesk::render(**source.value, stack, r);
    r.region = QRect(2000, 1500, 2000, 1500);
    r.fitSize = r.region.size();
    ok = ok && vesk::render(**source.value, stack, r);
    ok = ok && vesk::render(**source.value, stack, vesk::RenderRequest{});
    return ok ? 0 : 1;
}

// ---- the driver ----

struct Measure {
    double seconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

Measure runOnce(const std::vector<std::string>& argv, const std::string& home = {})
{
    std::fflush(stdout);   // the child must not repeat what is still buffered
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (!home.empty())
            setenv("HOME", home.c_str(), 1);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Measure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakMiB = usage.ru_maxrss / 1024.0;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

using Command = std::vector<std::string>;

Measure medianOf(std::vector<Measure> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
    Measure mid = runs[runs.size() / 2];
    for (const Measure& m : runs)
        mid.peakMiB = std::max(mid.peakMiB, m.peakMiB);
    return mid;
}

// Ours and the peer alternately, so that a busy machine slows both alike; medians of each.
std::pair<std::optional<Measure>, std::optional<Measure>> compare(const Command& ours, const std::optional<Command>& peer,
                                                                  const std::string& peerHome = {})
{
    std::vector<Measure> a, b;
    bool peerOk = peer.has_value();
    for (int i = 0; i < kRuns; ++i) {
        Measure m = runOnce(ours);
        if (!m.ok)
            return {std::nullopt, std::nullopt};
        a.push_back(m);
        if (peerOk) {
            Measure p = runOnce(*peer, peerHome);
            peerOk = p.ok;
            b.push_back(p);
        }
    }
    return {medianOf(a), peerOk ? std::optional<Measure>(medianOf(b)) : std::nullopt};
}

// Each goal as a limit on the time ratio and on the memory ratio (0: none); the row says whether it holds.
struct Goal {
    double time = 0;
    double memory = 0;
};

void row(const char* what, const std::optional<Measure>& ours, const char* peer, const std::optional<Measure>& theirs, Goal goal = {})
{
    if (!ours) {
        std::printf("%-24s ours failed\n", what);
        return;
    }
    if (!theirs) {
        std::printf("%-24s ours %.3f s %.0f MiB   %s: skipped (not installed or failed)\n", what, ours->seconds, ours->peakMiB, peer);
        return;
    }
    const double time = ours->seconds / theirs->seconds, memory = ours->peakMiB / theirs->peakMiB;
    std::string verdict;
    if (goal.time > 0 || goal.memory > 0) {
        char text[96];
        const bool met = (goal.time <= 0 || time <= goal.time) && (goal.memory <= 0 || memory <= goal.memory);
        if (goal.memory > 0)
            std::snprintf(text, sizeof text, "   goal <= %.1fx, memory <= %.1fx: %s", goal.time, goal.memory, met ? "met" : "NOT MET");
        else
            std::snprintf(text, sizeof text, "   goal <= %.1fx: %s", goal.time, met ? "met" : "NOT MET");
        verdict = text;
    }
    std::printf("%-24s ours %.3f s %.0f MiB   %s %.3f s %.0f MiB   time ratio %.2fx   memory ratio %.2fx%s\n", what,
                ours->seconds, ours->peakMiB, peer, theirs->seconds, theirs->peakMiB, time, memory, verdict.c_str());
}

std::string inputDir(int argc, char** argv)
{
    if (argc > 1 && argv[1][0] != '-')
        return argv[1];
    if (const char* env = std::getenv("VESK_BENCH_INPUTS"))
        return env;
    return "/tmp/cv-peers";
}

std::string rawArgument(int argc, char** argv)
{
    if (argc > 2 && argv[2][0] != '-')
        return argv[2];
    if (const char* env = std::getenv("VESK_BENCH_RAW"))
        return env;
    return {};
}

std::string g_input;   // in24.jpg for the in-process benchmark

void BM_RerenderAfterParameterChange(benchmark::State& state)
{
    auto source = vesk::load(QString::fromStdString(g_input));
    if (!source) {
        state.SkipWithError("cannot load the input");
        return;
    }
    vesk::RenderRequest r;
    r.fitSize = QSize(kPreviewSide, kPreviewSide);
    r.lowResolution = true;
    double exposure = 0.5;
    vesk::render(**source.value, fiveAdjustments(exposure), r);
    for (auto _ : state) {
        exposure = exposure == 0.5 ? 0.6 : 0.5;   // a slider moved: every pass is a new picture
        auto picture = vesk::render(**source.value, fiveAdjustments(exposure), r);
        benchmark::DoNotOptimize(picture);
    }
}

// The same change with `range(0)` masked layers above the edit, each with one brush stroke over
// the full-resolution mask: what every layer's mask costs the low-resolution pass.
void BM_RerenderWithMaskedLayers(benchmark::State& state)
{
    auto source = vesk::load(QString::fromStdString(g_input));
    if (!source) {
        state.SkipWithError("cannot load the input");
        return;
    }
    const vesk::Source& image = **source.value;
    std::vector<vesk::LayerState> masked;
    for (int i = 0; i < state.range(0); ++i) {
        vesk::BrushStroke stroke;
        stroke.radius = 0.08;
        stroke.points = {{0.1 + 0.08 * i, 0.2, 1}, {0.2 + 0.08 * i, 0.8, 1}};
        vesk::LayerState layer;
        layer.id = "DevelopAdjustmentLayer";
        layer.mask = vesk::paintStroke(*vesk::makeMask(image.width(), image.height()), stroke);
        layer.effects = {{vesk::ids::exposure, true, {{"Exposure", 0.1}}}};
        masked.push_back(std::move(layer));
    }
    auto stackWith = [&](double exposure) {
        vesk::Stack stack = fiveAdjustments(exposure);
        stack.layers.insert(stack.layers.end(), masked.begin(), masked.end());
        return stack;
    };
    vesk::RenderRequest r;
    r.fitSize = QSize(kPreviewSide, kPreviewSide);
    r.lowResolution = true;
    double exposure = 0.5;
    vesk::render(image, stackWith(exposure), r);
    for (auto _ : state) {
        exposure = exposure == 0.5 ? 0.6 : 0.5;
        auto picture = vesk::render(image, stackWith(exposure), r);
        benchmark::DoNotOptimize(picture);
    }
}

// The preview re-render with one local tone or contrast effect at full strength on the edit, its
// amount moved between passes: what the effect's smooth base costs a slider drag. `range(0)`
// picks the effect from `kToneEffects`.
struct ToneEffect {
    const char* name;
    const char* id;
    const char* amount;
    double full;
    vesk::ParamValues others;
};
const ToneEffect kToneEffects[] = {
    {"HDRShadows/Radius30", vesk::ids::highlightsHDR, "Shadows", 100, {{"Radius", 30.0}}},
    {"HDRShadows/Radius100", vesk::ids::highlightsHDR, "Shadows", 100, {{"Radius", 100.0}}},
    {"Clarity", vesk::ids::developCommon, "Clarity", 100, {}},
    {"Structure", vesk::ids::structure, "Amount", 100, {}},
    {"StructureHDR", vesk::ids::structureHDR, "Amount", 100, {}},
};

void BM_RerenderWithToneEffect(benchmark::State& state)
{
    auto source = vesk::load(QString::fromStdString(g_input));
    if (!source) {
        state.SkipWithError("cannot load the input");
        return;
    }
    const ToneEffect& effect = kToneEffects[state.range(0)];
    state.SetLabel(effect.name);
    auto stackWith = [&](double amount) {
        vesk::Stack stack = fiveAdjustments();
        vesk::ParamValues values = effect.others;
        values[effect.amount] = amount;
        stack.layers[0].effects.push_back({effect.id, true, values});
        return stack;
    };
    vesk::RenderRequest r;
    r.fitSize = QSize(kPreviewSide, kPreviewSide);
    r.lowResolution = true;
    double amount = effect.full;
    vesk::render(**source.value, stackWith(amount), r);
    for (auto _ : state) {
        amount = amount == effect.full ? effect.full - 10 : effect.full;
        auto picture = vesk::render(**source.value, stackWith(amount), r);
        benchmark::DoNotOptimize(picture);
    }
}

// The denoise tool's 1600 px preview: the whole photo rendered at once at that size (the tool
// skips the low-resolution pass), `range(0)` 0 without the noise reduction, 1 with the tool's
// "High" strength, 2 with the Denoise filter's "Very High" preset.
void BM_DenoisePreview(benchmark::State& state)
{
    auto source = vesk::load(QString::fromStdString(g_input));
    if (!source) {
        state.SkipWithError("cannot load the input");
        return;
    }
    vesk::LayerState layer;
    layer.id = "BrennicEffectAdjustmentLayer";
    if (state.range(0) == 1)
        layer.effects = {{vesk::ids::brennic, true, {{"DullParameter", 75.0}, {"Color", 50.0}}}};
    else if (state.range(0) == 2)
        layer.effects = {{vesk::ids::denoise, true, {{"Luminance", 90.0}, {"Color", 90.0}, {"Details", 30.0}}}};
    vesk::Stack stack;
    stack.layers.push_back(layer);
    vesk::RenderRequest r;
    r.fitSize = QSize(kPreviewSide, kPreviewSide);
    for (auto _ : state) {
        // A new amount each pass, as the strength menu gives: nothing comes from libvips' cache.
        stack.layers[0].amount = stack.layers[0].amount == 1.0 ? 0.999 : 1.0;
        auto picture = vesk::render(**source.value, stack, r);
        benchmark::DoNotOptimize(picture);
    }
}

void registerInProcessBenchmarks()
{
    benchmark::RegisterBenchmark("RerenderAfterParameterChange/1600px", BM_RerenderAfterParameterChange)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("RerenderWithMaskedLayers/1600px", BM_RerenderWithMaskedLayers)
        ->Arg(1)
        ->Arg(10)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("RerenderWithToneEffect/1600px", BM_RerenderWithToneEffect)
        ->DenseRange(0, int(std::size(kToneEffects)) - 1)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("DenoisePreview/1600px", BM_DenoisePreview)
        ->Arg(0)
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child-preview")
        return childPreview(argv[2]);
    if (argc >= 3 && std::string(argv[1]) == "--child-raw")
        return childPreview(argv[2], true);
    if (argc >= 3 && std::string(argv[1]) == "--child-raw-worker") {
        vesk::setDecodeWorker(QStringLiteral(VESK_DECODE_WORKER));
        return childPreview(argv[2], true);
    }
    if (argc >= 5 && std::string(argv[1]) == "--child-resize") {
        vesk::initialize({});
        vips::VImage::jpegload(argv[2]).resize(std::atof(argv[3])).jpegsave(argv[4], vips::VImage::option()->set("Q", 90));
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--child-dng") {
        rvtest::SyntheticDng dng;   // 24 MP
        dng.width = 6000;
        dng.height = 4000;
        if (argc >= 4) {
            // The camera's own preview at full size, as many cameras write it.
            QFile jpeg(QString::fromLocal8Bit(argv[3]));
            if (!jpeg.open(QIODevice::ReadOnly))
                return 1;
            const QByteArray bytes = jpeg.readAll();
            dng.previewJpeg.assign(bytes.begin(), bytes.end());
            dng.previewWidth = dng.width;
            dng.previewHeight = dng.height;
        }
        return dng.write(argv[2]) ? 0 : 1;
    }
    if (argc >= 5 && std::string(argv[1]) == "--child-export")
        return childExport(argv[2], argv[3], argv[4]);
    if (argc >= 4 && std::string(argv[1]) == "--child-export")
        return childExport(argv[2], argv[3]);
    if (argc >= 4 && std::string(argv[1]) == "--child-p3") {
        // The same photo in Display P3, its profile embedded: a wide-gamut source.
        vesk::initialize({});
        vips::VImage::jpegload(argv[2]).icc_transform("p3", vips::VImage::option()->set("input_profile", "srgb"))
            .jpegsave(argv[3], vips::VImage::option()->set("Q", 90));
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--child-edit")
        return childEdit(argv[2]);

    const std::string dir = inputDir(argc, argv);
    g_input = dir + "/in24.jpg";
    if (!QFileInfo::exists(QString::fromStdString(g_input))) {
        std::printf("vesk_bench: %s is missing; make it with %s/make-inputs.sh %s. Skipping.\n", g_input.c_str(),
                    VESK_PEERS_DIR, dir.c_str());
        return 0;
    }
    bool inProcessOnly = false;
    for (int i = 1; i < argc; ++i)
        inProcessOnly = inProcessOnly || std::string(argv[i]) == "--in-process";
    if (inProcessOnly) {
        vesk::initialize({});
        registerInProcessBenchmarks();
        runRegisteredBenchmarks(argc, argv);
        return 0;
    }
    QTemporaryDir out;
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const std::string outDir = out.path().toStdString();
    std::printf("inputs: %s (median of %d whole-process runs)\n", g_input.c_str(), kRuns);

    const QString thumbnail = QStandardPaths::findExecutable("vipsthumbnail");
    for (const auto& [megapixels, scale] : std::vector<std::pair<int, double>>{{6, 0.5}, {12, 0.7071}, {24, 1.0}, {48, 1.4142}}) {
        std::string input = g_input;
        if (scale != 1.0) {
            input = outDir + "/in" + std::to_string(megapixels) + ".jpg";
            // In a child: a child's peak memory counts what it shared with this process before exec.
            runOnce({self, "--child-resize", g_input, std::to_string(scale), input});
        }
        const auto [ours, theirs] = compare(
            {self, "--child-preview", input},
            thumbnail.isEmpty() ? std::nullopt
                                : std::optional<Command>({thumbnail.toStdString(), input, "-s", std::to_string(kPreviewSide), "-o",
                                                          outDir + "/thumb.jpg"}));
        row(("first preview " + std::to_string(megapixels)).c_str(), ours, "vipsthumbnail", theirs, {0.8, 0});
    }
    // A wide-gamut photo: its colours are converted in float at load and again at export.
    // In a folder of its own: the libvips pipeline writes its output into outDir under the input's name.
    QDir(out.path()).mkpath(QStringLiteral("wide"));
    const std::string p3 = outDir + "/wide/in24p3.jpg";
    const bool haveP3 = runOnce({self, "--child-p3", g_input, p3}).ok;
    if (haveP3) {
        const auto [ours, theirs] = compare(
            {self, "--child-preview", p3},
            thumbnail.isEmpty() ? std::nullopt
                                : std::optional<Command>({thumbnail.toStdString(), p3, "-s", std::to_string(kPreviewSide), "-o",
                                                          outDir + "/thumb.jpg"}));
        row("first preview 24 P3", ours, "vipsthumbnail", theirs, {0.8, 0});
    }

    const QString dcraw = QStandardPaths::findExecutable("dcraw_emu");
    std::vector<std::pair<std::string, std::string>> raws;
    if (runOnce({self, "--child-dng", outDir + "/in24.dng"}).ok)
        raws.emplace_back("RAW half-size DNG", outDir + "/in24.dng");
    if (runOnce({self, "--child-dng", outDir + "/in24p.dng", g_input}).ok)
        raws.emplace_back("RAW DNG, preview", outDir + "/in24p.dng");
    if (const std::string real = rawArgument(argc, argv); !real.empty())
        raws.emplace_back("RAW preview file", real);
    for (const auto& [what, file] : raws) {
        const std::optional<Command> peer = dcraw.isEmpty() ? std::nullopt
                                                            : std::optional<Command>({dcraw.toStdString(), "-h", "-Z", "-", file});
        const auto [ours, theirs] = compare({self, "--child-raw", file}, peer);
        row(what.c_str(), ours, "dcraw_emu -h", theirs);
        // The same through the decode worker, as the editor decodes: what its safety costs.
        const auto [worker, theirs2] = compare({self, "--child-raw-worker", file}, peer);
        row((what + " worker").c_str(), worker, "dcraw_emu -h", theirs2, {1.0, 1.0});
    }

    const Command ourExport{self, "--child-export", g_input, outDir + "/ours.jpg"};
    const auto [exported, pipeline] = compare(ourExport, Command{VESK_PEER_PIPELINE, outDir, g_input});
    row("export", exported, "libvips pipeline", pipeline, {0.6, 0.8});
    if (haveP3) {
        const auto [ours, theirs] = compare({self, "--child-export", p3, outDir + "/oursp3.jpg", "displayp3"},
                                            Command{VESK_PEER_PIPELINE, outDir, p3});
        row("export P3 to P3", ours, "libvips pipeline", theirs);
    }
    const QString darktable = QStandardPaths::findExecutable("darktable-cli");
    const QString xmp = QStringLiteral(VESK_PEERS_DIR "/dt-5adj.xmp");
    if (!darktable.isEmpty() && QFileInfo::exists(xmp)) {
        QTemporaryDir config;
        // darktable never overwrites: each run writes a new numbered file beside the first.
        const auto [exported2, dt] = compare(ourExport, Command{darktable.toStdString(), g_input, xmp.toStdString(), outDir + "/dt.jpg",
                                                                "--core", "--configdir", config.path().toStdString(), "--library",
                                                                ":memory:"},
                                             config.path().toStdString());
        row("export", exported2, "darktable-cli", dt);
    } else {
        row("export", exported, "darktable-cli", std::nullopt);
    }
    const auto [edit, none] = compare({self, "--child-edit", g_input}, std::nullopt);
    if (edit)
        std::printf("%-24s ours %.3f s %.0f MiB (preview, full pass, 1:1 region, whole image at 1:1)\n", "edit session",
                    edit->seconds, edit->peakMiB);
    std::printf("goals: first preview <= 0.8x vipsthumbnail at 6 to 48 MP; RAW through the decode worker <= 1.0x dcraw_emu -h,\n"
                "       memory <= 1.0x; export <= 0.6x the libvips pipeline, memory <= 0.8x; a change with 10 filters and\n"
                "       10 masked layers <= 16 ms on screen (canvas_bench; below, the engine's part of it)\n");

    vesk::initialize({});
    registerInProcessBenchmarks();
    runRegisteredBenchmarks(argc, argv);
    return 0;
}
