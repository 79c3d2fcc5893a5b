// Canvas benchmarks: a 24-megapixel JPEG in a real image processor, shown in an image view of
// 1600×1000 through the re-rendering passes, on the CPU preview layer and, when an OpenGL 3.2 core
// context can be made, on the OpenGL one.
//
//   canvas_bench [INPUT_DIR] [benchmark flags]   INPUT_DIR holds in24.jpg from make-inputs.sh (default
//                                                $VESK_BENCH_INPUTS or /tmp/cv-peers); without it a
//                                                6000×4000 JPEG is made with ImageMagick
//   xvfb-run -a env QT_QPA_PLATFORM=xcb canvas_bench …   adds the OpenGL rows (Mesa)
//
// ParameterChange   exposure moved on an idle, fitted canvas, until the view has painted the new
//                   picture. lowres_ms: the fast pass on screen. full_ms: the full pass on screen; it
//                   starts by design 0.2 s after the fast picture is shown. full_render_ms: full_ms less
//                   that hold and the fast pass. view_take_ms: main-thread time the view spends taking
//                   one picture in, before it paints. engine_*_ms: the engine alone, synchronously, on
//                   the same requests after the same kind of change, and the ratios canvas/engine.
//                   lowres_stale: the share of changes whose fast picture did not show the new
//                   exposure. The iteration time is full_ms. Background passes are cancelled after
//                   each change, so each change starts on an idle canvas.
// StackedChange     the same under ten filters and ten masked layers; after the run, the change's
//                   steps (engine pass, view, the rest), each layer's share of the engine's pass,
//                   and the engine's pass after a short stroke on one layer's mask.
// Pan100            one scripted drag step of the image at 100 % followed by a synchronous repaint:
//                   frames/s, and the step (layer geometry, region report) and paint shares in ms;
//                   sharp_renders/s: renders of the region under the hand that reached the view
//                   while it dragged.
// RepaintStill      a synchronous repaint with the full preview shown at 100 % and nothing changed:
//                   the cost of one frame of the compositor alone; on OpenGL also the preview
//                   texture uploads per frame (0 would mean an unchanged picture is not sent again).
// The event loop is driven for every wait; nothing sleeps. Mesa renders OpenGL in software, so the
// OpenGL rows compare the two paths on one machine, not against a GPU.
#include "CanvasHarness.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVMaskBrushController.h"
#include "RVCore/RVVeskService.h"
#include "RVFoundation/RVScheduler.h"
#include "RVImageViewLayers/PreviewLayers/RVOpenGLSupport.h"
#include "RVImageViewLayers/PreviewLayers/RVPreviewGLLayer.h"

#include "BenchInput.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const QSize kViewSize(1600, 1000);
const QVariantMap kParameterChange{{QStringLiteral("kRVChangeTypeStateInfoKey"), QStringLiteral("kRVParameterStateInfoType")}};

QString g_input;
std::unique_ptr<CanvasHarness> g_canvas;
bool g_canvasUsesOpenGL = false;
bool g_canvasStacked = false;

// The stack a change is measured under: nine more filters above the exposure one (which the
// change moves) and ten masked layers.
const CanvasStack kTenAndTen{{QStringLiteral("ContrastAdjustmentLayer"), QStringLiteral("HighlightsShadowsAdjustmentLayer"),
                                       QStringLiteral("WhitesBlacksAdjustmentLayer"), QStringLiteral("WhiteBalanceAdjustmentLayer"),
                                       QStringLiteral("SaturationAdjustmentLayer"), QStringLiteral("StructureAdjustmentLayer"),
                                       QStringLiteral("PhotoFilterAdjustmentLayer"), QStringLiteral("SharpenAdjustmentLayer"),
                                       QStringLiteral("VignetteAdjustmentLayer")},
                                      10};
constexpr double kFrameGoalMs = 16;
constexpr double kPanGoalFps = 60;

// Figures for the goals, printed after the run: by backend, 0 CPU and 1 OpenGL.
struct Figures {
    double stackedLowResMs[2] = {-1, -1};
    double panFps[2] = {-1, -1};
    // The stacked change on the CPU layer, step by step: the engine's low-resolution pass, and what
    // the canvas adds to it (the copy for the pass, the handover, the paint).
    double stackedEngineLowResMs = -1;
    double stackedViewTakeMs = -1;
    std::vector<std::pair<QString, double>> filterCosts;
    // The engine's low-resolution pass after a short stroke on one masked layer's mask.
    double strokeEngineLowResMs = -1;
};
Figures g_figures;

// One canvas at a time: the photo is decoded again when the backend or the stack changes.
CanvasHarness* canvas(benchmark::State& state, bool openGL, bool stacked = false)
{
    if (!g_canvas || g_canvasUsesOpenGL != openGL || g_canvasStacked != stacked) {
        g_canvas.reset();
        QString error;
        g_canvas = CanvasHarness::open(g_input, kViewSize, openGL, &error, stacked ? kTenAndTen : CanvasStack{});
        g_canvasUsesOpenGL = openGL;
        g_canvasStacked = stacked;
        if (!g_canvas) {
            state.SkipWithError(error.toStdString().c_str());
            return nullptr;
        }
        if (g_canvas->view().usesOpenGL() != openGL) {
            state.SkipWithError("the view did not take the OpenGL layer");
            g_canvas.reset();
            return nullptr;
        }
    }
    return g_canvas.get();
}

double meanGrey(const RVImagePtr& image)
{
    const QImage small = image->CGImage().scaled(64, 64).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            sum += small.constScanLine(y)[x];
    return sum / (small.width() * small.height());
}

// The engine alone on the working processor, on the request the canvas makes at `scale`, run
// synchronously after the same exposure change; milliseconds.
double engineMs(CanvasHarness& c, double scale)
{
    const RVImageProcessorPtr& processor = c.processor();
    const RVUpdatePreviewRequestParameters request = c.renderer().obtainPreviewRequestParametersForScale(scale);
    const double before = c.exposure()->value();
    processor->setLowResMode(scale < 1);
    constexpr int kRuns = 4;
    double total = 0;
    for (int i = 0; i < kRuns; ++i) {
        c.exposure()->setValue(0.2 + 0.1 * i);   // a stack the engine has not seen, as after a change
        const auto start = std::chrono::steady_clock::now();
        processor->processImageRect(request.roi, request.size, true, false, [](const RVRenderResult&) {});
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    processor->setLowResMode(false);
    c.exposure()->setValue(before);
    return total / kRuns;
}

// The engine alone after a short stroke on the mask of `layer`, on the canvas's low-resolution
// request; milliseconds, the stroke's painting left out.
double engineAfterStrokeMs(CanvasHarness& c, const RVLayerPtr& layer)
{
    const RVImageProcessorPtr& processor = c.processor();
    const RVUpdatePreviewRequestParameters request =
        c.renderer().obtainPreviewRequestParametersForScale(c.renderer().lowresPreviewWithQualityScale());
    processor->setLowResMode(true);
    processor->processImageRect(request.roi, request.size, true, false, [](const RVRenderResult&) {});   // masks kept
    constexpr int kRuns = 4;
    double total = 0;
    for (int i = 0; i < kRuns; ++i) {
        RVMaskBrushController brush(layer);
        brush.beginStrokeUpdatePreview(false);
        for (int k = 0; k <= 3; ++k) {
            brush.updateAtRelativePoint(QPointF(0.5 + 0.05 * i + 0.004 * k, 0.6 + 0.004 * k), 0.02, 100, 50);
            RVScheduler::main().runUntilIdle();
        }
        brush.endStroke();
        RVScheduler::main().runUntilIdle();
        const auto start = std::chrono::steady_clock::now();
        processor->processImageRect(request.roi, request.size, true, false, [](const RVRenderResult&) {});
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    processor->setLowResMode(false);
    return total / kRuns;
}

// Moves the exposure on an idle, fitted canvas `state`'s iterations times; the counters of
// ParameterChange. Answers the mean milliseconds to the low-resolution picture on screen, or -1.
double measureChanges(benchmark::State& state, CanvasHarness& canvas)
{
    CanvasHarness* c = &canvas;
    c->view().fitToScreenAnimated(false);
    if (!c->waitForFullPassPainted(0)) {
        state.SkipWithError("no full pass at fit");
        return -1;
    }
    c->settle();

    double exposure = c->exposure()->value();
    double lowMs = 0, fullMs = 0, renderMs = 0, viewMs = 0, stale = 0;
    for (auto _ : state) {
        // Half a stop each time, never back to the opening value: an unmistakable change.
        exposure = exposure == 1.0 ? 0.5 : 1.0;
        const size_t since = c->shown().size();
        const double start = c->now();
        c->exposure()->setValue(exposure);
        c->renderer().updateImagesWithInfo(kParameterChange);
        const auto full = c->waitForFullPassPainted(since);
        const auto low = c->firstLowResPaintedSince(since);
        if (!full || !low) {
            state.SkipWithError("a pass never reached the screen");
            return -1;
        }
        state.SetIterationTime(full->paintedAt - start);
        lowMs += (low->paintedAt - start) * 1e3;
        fullMs += (full->paintedAt - start) * 1e3;
        renderMs += (full->paintedAt - low->shownAt - RVPreviewRenderer::kFullPassDelay) * 1e3;
        viewMs += (low->shownAt - low->arrivedAt + full->shownAt - full->arrivedAt) * 1e3 / 2;
        // The low-resolution picture must show the new exposure as the full one does: half a stop
        // apart the means differ by tens of levels, the two sizes of one picture by less than one.
        if (std::abs(meanGrey(low->image) - meanGrey(full->image)) > 4)
            stale += 1;
        c->settle();
    }
    const double n = double(state.iterations());
    const double engineLow = engineMs(*c, c->renderer().lowresPreviewWithQualityScale());
    const double engineFull = engineMs(*c, 1);
    state.counters["lowres_ms"] = lowMs / n;
    state.counters["full_ms"] = fullMs / n;
    state.counters["full_render_ms"] = renderMs / n;
    state.counters["view_take_ms"] = viewMs / n;
    state.counters["engine_lowres_ms"] = engineLow;
    state.counters["engine_full_ms"] = engineFull;
    state.counters["lowres_vs_engine"] = lowMs / n / engineLow;
    state.counters["full_render_vs_engine"] = renderMs / n / engineFull;
    state.counters["lowres_stale"] = stale / n;
    return lowMs / n;
}

void BM_ParameterChange(benchmark::State& state, bool openGL)
{
    if (CanvasHarness* c = canvas(state, openGL))
        measureChanges(state, *c);
}

// The same change under ten filters and ten masked layers; on the CPU layer also what each layer
// costs the engine's low-resolution pass (the pass with it switched off, against the pass with all).
void BM_StackedChange(benchmark::State& state, bool openGL)
{
    CanvasHarness* c = canvas(state, openGL, true);
    if (!c)
        return;
    const double lowMs = measureChanges(state, *c);
    if (lowMs < 0)
        return;
    g_figures.stackedLowResMs[openGL ? 1 : 0] = lowMs;
    if (openGL || !g_figures.filterCosts.empty())
        return;
    g_figures.stackedEngineLowResMs = state.counters["engine_lowres_ms"];
    g_figures.stackedViewTakeMs = state.counters["view_take_ms"];
    // Each pair measured together: the machine's load drifts between pairs.
    const double scale = c->renderer().lowresPreviewWithQualityScale();
    for (const RVLayerPtr& layer : c->stackLayers()) {
        const double all = engineMs(*c, scale);
        layer->setEnabled(false);
        g_figures.filterCosts.emplace_back(layer->identifier(), all - engineMs(*c, scale));
        layer->setEnabled(true);
    }
    // The last layer is a masked one.
    if (!c->stackLayers().empty())
        g_figures.strokeEngineLowResMs = engineAfterStrokeMs(*c, c->stackLayers().back());
}

// A drag to the right and down for 60 steps, then back: it stays well inside a 6000×4000 image.
QPointF panStep(int64_t k)
{
    const double direction = (k / 60) % 2 == 0 ? 1 : -1;
    return QPointF(20 * direction, 6 * direction);
}

void BM_Pan100(benchmark::State& state, bool openGL)
{
    CanvasHarness* c = canvas(state, openGL);
    if (!c)
        return;
    if (!c->zoomToActualSize())
        return state.SkipWithError("no full pass at 100 %");
    RVImageView& view = c->view();
    const int paintsBefore = c->paints();
    const int draggedBefore = c->draggedRenders();
    const QRectF regionBefore = view.croppedImageRegion();
    bool moved = false;
    double stepMs = 0, paintMs = 0;
    int64_t k = 0;
    view.setDragging(true);   // as a press inside the image starts it
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        view.dragImageBy(panStep(k++));
        const auto t1 = std::chrono::steady_clock::now();
        if (k == 1)
            moved = view.croppedImageRegion() != regionBefore;
        c->surface()->repaint();
        QCoreApplication::processEvents();
        const auto t2 = std::chrono::steady_clock::now();
        stepMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    view.setDragging(false);
    view.regionDidChange();   // as the release does when the preview was hidden
    const double n = double(state.iterations());
    if (c->paints() - paintsBefore < state.iterations())
        return state.SkipWithError("the view did not paint every step");
    if (!moved)
        return state.SkipWithError("the image did not move");
    state.counters["frames/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["sharp_renders/s"] = benchmark::Counter(double(c->draggedRenders() - draggedBefore), benchmark::Counter::kIsRate);
    g_figures.panFps[openGL ? 1 : 0] = n / std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.counters["step_ms"] = stepMs / n;
    state.counters["paint_ms"] = paintMs / n;
}

void BM_RepaintStill(benchmark::State& state, bool openGL)
{
    CanvasHarness* c = canvas(state, openGL);
    if (!c)
        return;
    RVImageView& view = c->view();
    // After a pan the full pass of the new region comes 0.1 s after the release.
    if (!c->zoomToActualSize() || !c->driveUntil([&] { return !view.previewLayerHidden(); }))
        return state.SkipWithError("no full pass at 100 %");
    c->settle();
    auto* gl = dynamic_cast<RVPreviewGLLayer*>(view.previewLayer());
    auto uploads = [gl] { return gl ? gl->textureDefinitions() + gl->textureReplacements() : 0; };
    const int uploadsBefore = uploads();
    const int paintsBefore = c->paints();
    for (auto _ : state) {
        c->surface()->repaint();
        QCoreApplication::processEvents();
    }
    if (c->paints() - paintsBefore < state.iterations())
        return state.SkipWithError("the view did not paint every frame");
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (gl)
        state.counters["texture_uploads/frame"] = double(uploads() - uploadsBefore) / double(state.iterations());
}

QString inputDir(int argc, char** argv)
{
    if (argc > 1 && argv[1][0] != '-')
        return QString::fromLocal8Bit(argv[1]);
    if (const char* env = std::getenv("VESK_BENCH_INPUTS"))
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/tmp/cv-peers");
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

// Each goal with its figure from this run; a row whose benchmark did not run says so.
void printGoals()
{
    std::printf("\n");
    const char* backends[2] = {"CPU", "OpenGL"};
    for (int b = 0; b < 2; ++b) {
        if (const double ms = g_figures.stackedLowResMs[b]; ms >= 0)
            std::printf("change under 10 filters and 10 masked layers on screen, %-6s  %6.1f ms   goal <= %.0f ms: %s\n",
                        backends[b], ms, kFrameGoalMs, verdict(ms <= kFrameGoalMs));
        if (const double fps = g_figures.panFps[b]; fps >= 0)
            std::printf("panning at 100 %%, %-6s                                   %6.1f frames/s   goal >= %.0f: %s\n",
                        backends[b], fps, kPanGoalFps, verdict(fps >= kPanGoalFps));
    }
    const double cpu = g_figures.stackedLowResMs[0], gl = g_figures.stackedLowResMs[1];
    if (cpu >= 0 && gl >= 0)
        std::printf("OpenGL against CPU, the stacked change                     %6.2fx   goal <= 1.0x: %s\n", gl / cpu,
                    verdict(gl <= cpu));
    if (g_figures.panFps[0] > 0 && g_figures.panFps[1] >= 0)
        std::printf("OpenGL against CPU, panning frames/s                       %6.2fx   goal >= 1.0x: %s\n",
                    g_figures.panFps[1] / g_figures.panFps[0], verdict(g_figures.panFps[1] >= g_figures.panFps[0]));
    if (const double engine = g_figures.stackedEngineLowResMs; engine >= 0 && g_figures.stackedLowResMs[0] >= 0) {
        std::printf("the stacked change on screen, CPU, step by step:\n");
        std::printf("  %-40s %6.1f ms\n", "engine's low-resolution pass", engine);
        std::printf("  %-40s %6.1f ms\n", "view taking the picture in", g_figures.stackedViewTakeMs);
        std::printf("  %-40s %6.1f ms\n", "the rest (copy for the pass, queue, paint)",
                    g_figures.stackedLowResMs[0] - engine - g_figures.stackedViewTakeMs);
    }
    if (!g_figures.filterCosts.empty()) {
        std::printf("each layer's share of the engine's low-resolution pass (switched off against all on):\n");
        for (const auto& [id, ms] : g_figures.filterCosts)
            std::printf("  %-40s %6.1f ms\n", qPrintable(id), ms);
    }
    if (const double ms = g_figures.strokeEngineLowResMs; ms >= 0)
        std::printf("engine's low-resolution pass after a stroke on one masked layer  %6.1f ms   goal <= %.0f ms: %s\n", ms,
                    kFrameGoalMs, verdict(ms <= kFrameGoalMs));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    keepRunStateIn(home);

    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    const QString dir = inputDir(argc, argv);
    g_input = photo24(dir, home, "canvas_bench");
    if (g_input.isEmpty())
        return 0;
    if (!RVVeskService::veskInitWithResourcePath(QString())) {
        std::printf("canvas_bench: the engine did not start\n");
        return 1;
    }
    const bool openGL = RVOpenGLSupport::canCreateCoreProfileContext();
    std::printf("input: %s, view %dx%d, platform %s, OpenGL 3.2 core: %s\n", qPrintable(g_input), kViewSize.width(),
                kViewSize.height(), qPrintable(QGuiApplication::platformName()), openGL ? "yes" : "no");
    std::printf("goals: a change with 10 filters and 10 masked layers on screen <= %.0f ms (StackedChange; ParameterChange:\n"
                "       one filter); panning at 100 %% >= %.0f frames/s; OpenGL no slower than CPU\n", kFrameGoalMs, kPanGoalFps);

    std::vector<bool> backends{false};
    if (openGL)
        backends.push_back(true);
    for (bool gl : backends) {
        const std::string suffix = gl ? "/OpenGL" : "/CPU";
        benchmark::RegisterBenchmark(("ParameterChange" + suffix).c_str(), BM_ParameterChange, gl)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8);
        benchmark::RegisterBenchmark(("StackedChange" + suffix).c_str(), BM_StackedChange, gl)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8);
        benchmark::RegisterBenchmark(("Pan100" + suffix).c_str(), BM_Pan100, gl)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("RepaintStill" + suffix).c_str(), BM_RepaintStill, gl)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    }
    runRegisteredBenchmarks(argc, argv);
    g_canvas.reset();
    printGoals();
    return 0;
}
