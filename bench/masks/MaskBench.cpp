// A long retouching session in the engine: memory and the cost of the last step against the first.
//
//   mask_bench [INPUT_DIR] [--strokes N] [--rss-limit MIB]
//       INPUT_DIR holds in24.jpg from make-inputs.sh (default $VESK_BENCH_INPUTS or /tmp/cv-peers);
//       without it a 6000×4000 JPEG is made with ImageMagick. N strokes (default 1000), each
//       followed by one slider step. The session stops early, saying so, once the process holds
//       more than MIB resident (default 4096), so that a leaking build cannot exhaust the machine.
//
// The picture opens in a real image processor with five adjustment layers. Each stroke is 24
// pointer moves on the mask of one of the layers in turn (the brush of the canvas, one paint per
// turn of the main queue, as pointer events arrive), each slider step moves a parameter of one of
// the layers; every stroke and every slider step is one history step. Every 25 strokes the whole
// picture renders at 1600 px, as the canvas shows it.
//
//   peak resident    the process's high-water mark (VmHWM), beside the goal of 1 GiB
//   stroke           the first 20 strokes' median against the last 20's (same shapes)
//   slider step      the same for the slider steps
//   undo             undo (and redo) of a stroke early on against at the end of the session, and
//                    undo of strokes 20 to 40 steps back, which lie in the spilled history
//   pixels           strokes twice as wide and long (four times the pixels) against the plain ones
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVImageProcessor.h"
#include "RVCore/RVMaskBrushController.h"
#include "RVCore/RVVeskService.h"
#include "RVFoundation/RVScheduler.h"

#include "BenchInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLayers = 5;
constexpr int kMoves = 24;
constexpr int kCompared = 20;   // steps at each end of the session that are compared
constexpr double kRadius = 0.03;   // of the shorter side

// A value of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool driveUntil(const std::function<bool()>& done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        RVScheduler::main().runUntilIdle();
    }
    return true;
}

void waitForEngine()
{
    for (int i = 0; i < 10; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        RVScheduler::main().runUntilIdle();
        if (QThreadPool::globalInstance()->activeThreadCount() == 0 && RVScheduler::main().pendingCount() == 0)
            return;
    }
}

// One stroke's path: `kMoves` points (relative, y up) along a wavy line of `length` across the
// picture, starting at `start`. Shape `shape` picks the wave, so that strokes of one shape match.
std::vector<QPointF> strokePath(int shape, QPointF start, double length)
{
    std::vector<QPointF> points;
    const double angle = shape * 0.7;
    for (int i = 0; i < kMoves; ++i) {
        const double t = double(i) / (kMoves - 1);
        const double along = t * length, across = 0.03 * std::sin(t * 6.28 + shape);
        points.emplace_back(start.x() + along * std::cos(angle) - across * std::sin(angle),
                            start.y() + along * std::sin(angle) * 0.6 + across * std::cos(angle));
    }
    return points;
}

struct Session {
    std::shared_ptr<RVImageProcessor> processor;
    RVHistoryManagerPtr history;
    std::vector<RVLayerPtr> layers;
    std::vector<std::unique_ptr<RVMaskBrushController>> brushes;
    std::vector<RVEffectParameterPtr> sliders;
    std::mt19937 random{7};

    // A stroke of shape `shape` on layer `layer`; milliseconds from the press to the release.
    double stroke(int layer, int shape, double radius = kRadius, double length = 0.25)
    {
        std::uniform_real_distribution<double> at(0.1, 0.9 - length * 0.8);
        const QPointF start(at(random), at(random));
        const std::vector<QPointF> path = strokePath(shape, start, length);
        RVMaskBrushController& brush = *brushes[size_t(layer)];
        const auto began = std::chrono::steady_clock::now();
        brush.beginStrokeUpdatePreview(false);
        for (const QPointF& p : path) {
            brush.updateAtRelativePoint(p, radius, 100, 50);
            RVScheduler::main().runUntilIdle();   // the paint of this move
        }
        brush.endStroke();
        return msSince(began);
    }

    double slider(int step)
    {
        const RVEffectParameterPtr& p = sliders[size_t(step % kLayers)];
        const double span = p->maxValue() - p->minValue();
        const double value = p->minValue() + span * (0.25 + 0.5 * ((step * 37) % 101) / 100.0);
        const auto began = std::chrono::steady_clock::now();
        p->setValue(value == p->value() ? value + span * 0.01 : value);
        return msSince(began);
    }

    double undo()
    {
        const auto began = std::chrono::steady_clock::now();
        history->undo();
        return msSince(began);
    }
    double redo()
    {
        const auto began = std::chrono::steady_clock::now();
        history->redo();
        return msSince(began);
    }

    bool renderFitted()
    {
        bool answered = false, ok = false;
        const QSizeF image = processor->imageSize();
        processor->processImageRect(QRectF(QPointF(0, 0), image), image.scaled(QSizeF(1600, 1600), Qt::KeepAspectRatio), false,
                                    true, [&](const RVRenderResult& r) {
                                        answered = true;
                                        ok = r.image != nullptr;
                                    });
        driveUntil([&] { return answered; }, 120);
        return ok;
    }
};

QString inputDir(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (!a.empty() && a[0] != '-')
            return QString::fromStdString(a);
    if (const char* env = std::getenv("VESK_BENCH_INPUTS"))
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/tmp/cv-peers");
}

long optionValue(const std::vector<std::string>& args, const std::string& name, long fallback)
{
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name)
            return std::max(1L, std::atol(args[i + 1].c_str()));
    return fallback;
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--strokes" || args[i] == "--rss-limit")
            ++i;
        else
            positional.push_back(args[i]);
    }
    const int strokes = int(std::max(2L * kCompared, optionValue(args, "--strokes", 1000)));
    const double rssLimit = double(optionValue(args, "--rss-limit", 4096));

    QTemporaryDir home;
    keepRunStateIn(home);
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);

    const QString dir = inputDir(positional);
    QString input = photo24(dir, home, "mask_bench");
    if (input.isEmpty())
        return 0;
    if (!RVVeskService::veskInitWithResourcePath(QString())) {
        std::printf("mask_bench: the engine did not start\n");
        return 1;
    }

    Session s;
    s.processor = RVImageProcessor::make();
    bool loaded = false, ok = false;
    QString error;
    s.processor->loadImageFromURLs({QUrl::fromLocalFile(input)}, false, [&](bool success, RVImagePtr, QString e) {
        loaded = true;
        ok = success;
        error = e;
    });
    if (!driveUntil([&] { return loaded; }, 120) || !ok) {
        std::printf("mask_bench: cannot open %s: %s\n", qPrintable(input), qPrintable(error));
        return 1;
    }
    s.history = s.processor->historyManager();
    if (!s.history) {
        std::printf("mask_bench: the processor has no history\n");
        return 1;
    }
    const QStringList filters{QStringLiteral("ExposureAdjustmentLayer"), QStringLiteral("ContrastAdjustmentLayer"),
                              QStringLiteral("SaturationAdjustmentLayer"), QStringLiteral("WhiteBalanceAdjustmentLayer"),
                              QStringLiteral("HighlightsShadowsAdjustmentLayer")};
    const RVLayerPtr image = s.processor->activeLayer();
    for (const QString& id : filters) {
        RVLayerPtr layer = s.processor->effectsProvider().makeAdjustmentLayerWithIdentifier(id, image.get());
        if (!layer || layer->effects().isEmpty()) {
            std::printf("mask_bench: no %s\n", qPrintable(id));
            return 1;
        }
        image->addLayer(layer);
        RVEffectParameterPtr slider;
        for (const auto& p : layer->effects().first()->parameters())
            if (!slider && p->kind() == RVEffectParameterProtocol::Kind::Scalar && p->maxValue() > p->minValue())
                slider = p;
        if (!slider) {
            std::printf("mask_bench: %s has no slider\n", qPrintable(id));
            return 1;
        }
        s.layers.push_back(layer);
        s.sliders.push_back(slider);
        s.brushes.push_back(std::make_unique<RVMaskBrushController>(layer));
    }
    if (!s.renderFitted()) {
        std::printf("mask_bench: the first render failed\n");
        return 1;
    }
    waitForEngine();
    const QSizeF size = s.processor->imageSize();
    const double opened = statusMiB("VmRSS");
    std::printf("input: %s (%.0fx%.0f), %d adjustment layers, %d strokes of %d moves, each followed by a slider step\n",
                qPrintable(input), size.width(), size.height(), kLayers, strokes, kMoves);
    std::printf("  resident after opening, before painting: %.0f MiB\n", opened);
    std::fflush(stdout);

    std::vector<double> strokeMs, sliderMs, firstUndo, firstRedo, lastUndo, lastRedo;
    int done = 0;
    bool stopped = false;
    for (int k = 0; k < strokes; ++k) {
        strokeMs.push_back(s.stroke(k % kLayers, k % kCompared));
        const bool early = k >= 5 && k < 5 + kCompared / 2, late = k >= strokes - kCompared / 2;
        if (early || late) {
            // Undo and redo of the stroke just painted.
            (early ? firstUndo : lastUndo).push_back(s.undo());
            (early ? firstRedo : lastRedo).push_back(s.redo());
        }
        sliderMs.push_back(s.slider(k));
        done = k + 1;
        if (k % 25 == 24) {
            s.renderFitted();
            const double rss = statusMiB("VmRSS");
            if (k % 100 == 99) {
                std::printf("  after %4d strokes: resident %6.0f MiB, history %lld steps\n", k + 1, rss,
                            static_cast<long long>(s.history->levelsOfHistory()));
                std::fflush(stdout);
            }
            if (rss > rssLimit) {
                std::printf("  STOPPED after %d strokes: %.0f MiB resident is over the limit of %.0f MiB\n", k + 1, rss, rssLimit);
                stopped = true;
                break;
            }
        }
    }
    waitForEngine();

    // Strokes deep in the history: undo 40 steps (20 strokes, 20 slider steps), then redo them.
    std::vector<double> deepUndo, deepRedo;
    if (!stopped) {
        for (int i = 0; i < 2 * kCompared; ++i) {
            const double ms = s.undo();
            if (i % 2 == 1)
                deepUndo.push_back(ms);   // a stroke
        }
        for (int i = 0; i < 2 * kCompared; ++i) {
            const double ms = s.redo();
            if (i % 2 == 0)
                deepRedo.push_back(ms);
        }
    }
    // Four times the pixels: twice as wide and twice as long.
    std::vector<double> plain, wide;
    if (!stopped)
        for (int i = 0; i < 10; ++i) {
            plain.push_back(s.stroke(i % kLayers, i, kRadius, 0.2));
            wide.push_back(s.stroke(i % kLayers, i, 2 * kRadius, 0.4));
        }
    s.renderFitted();
    waitForEngine();
    const double peak = statusMiB("VmHWM");

    auto firstOf = [](const std::vector<double>& v) { return median(std::vector<double>(v.begin(), v.begin() + std::min<size_t>(kCompared, v.size()))); };
    auto lastOf = [](const std::vector<double>& v) {
        return median(std::vector<double>(v.end() - std::min<ptrdiff_t>(kCompared, ptrdiff_t(v.size())), v.end()));
    };
    std::printf("session of %d strokes and %d slider steps%s:\n", done, done, stopped ? " (stopped early)" : "");
    std::printf("  peak resident          %8.0f MiB   goal < 1024 MiB: %s\n", peak, verdict(peak < 1024 && !stopped));
    if (const auto manager = std::dynamic_pointer_cast<RVHistoryManager>(s.history))
        std::printf("  history: %d of %lld steps with their masks in memory, %.0f MiB of spilled tiles on disk\n",
                    manager->stepsInMemory(), static_cast<long long>(manager->levelsOfHistory()),
                    manager->spilledBytes() / 1048576.0);
    std::printf("  cost linear in pixels, flat per brush stroke and per history step (%d strokes, %d steps: the last as fast "
                "as the first; goal: last/first <= 1.5):\n", done, 2 * done);
    const double sf = firstOf(strokeMs), sl = lastOf(strokeMs);
    std::printf("    stroke       first %8.2f ms  last %8.2f ms  ratio %5.2f  %s\n", sf, sl, sl / sf, verdict(sl / sf <= 1.5 && !stopped));
    const double lf = firstOf(sliderMs), ll = lastOf(sliderMs);
    std::printf("    slider step  first %8.3f ms  last %8.3f ms  ratio %5.2f  %s\n", lf, ll, ll / lf, verdict(ll / lf <= 1.5 && !stopped));
    if (!lastUndo.empty()) {
        const double uf = median(firstUndo), ul = median(lastUndo), rf = median(firstRedo), rl = median(lastRedo);
        std::printf("    undo         first %8.2f ms  last %8.2f ms  ratio %5.2f  %s\n", uf, ul, ul / uf, verdict(ul / uf <= 1.5));
        std::printf("    redo         first %8.2f ms  last %8.2f ms  ratio %5.2f  %s\n", rf, rl, rl / rf, verdict(rl / rf <= 1.5));
    } else {
        std::printf("    undo         the session did not reach its last strokes\n");
    }
    if (!deepUndo.empty()) {
        const double uf = median(firstUndo), ud = median(deepUndo), rd = median(deepRedo);
        std::printf("    undo 20-40 steps back (spilled)  %8.2f ms  ratio to the first undo %5.2f  %s; redo %8.2f ms\n", ud, ud / uf,
                    verdict(ud / uf <= 1.5), rd);
    }
    if (!plain.empty()) {
        const double p = median(plain), w = median(wide);
        std::printf("    4x the pixels: stroke %8.2f ms against %8.2f ms, ratio %5.2f (linear in pixels: <= 4.5)  %s\n", w, p,
                    w / p, verdict(w / p <= 4.5));
    }
    return 0;
}
