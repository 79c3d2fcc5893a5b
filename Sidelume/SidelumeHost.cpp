/*
 * Plays the host's side of one edit around a PhotoEditingViewController: the constructor builds
 * the window and wires the signals, and start() hands over the photo and shows the view. The run
 * then waits for Done, Cancel, a refusal or a closed window, pressed by hand or, after a load, by
 * a timer. Done goes through the extension's completion handler to received(), which copies the
 * result out. These paths finish in end(), which fixes the exit status and stops the event loop.
 * m_ended and m_finishing keep late or repeated events from starting over.
 */
#include "SidelumeHost.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Application/UserStories/PhotosExtension/PhotoEditingViewController.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVScheduler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Passed to the scheduler between the load notification and the automatic Done or Cancel.
constexpr double kAutomaticDelay = 1.0;
// Passed to the scheduler between the two steps of start(), whichever comes first.
constexpr double kViewFirstDelay = 0.5;
} // namespace

// Needs at least one input, since first() is called on the list unchecked; parseSidelumeOptions()
// refuses an empty one.
SidelumeHost::SidelumeHost(SidelumeOptions options, QObject* parent) : QObject(parent), m_options(std::move(options))
{
    // The extension is given this folder for its rendered content. It is deleted along with the
    // host, so received() has to copy the result out before that.
    m_staging = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("sidelume-XXXXXX")));
    auto input = std::make_shared<PHContentEditingInput>();
    input->setFullSizeImageURL(QUrl::fromLocalFile(m_options.inputs.first()));
    input->setRenderedContentDirectory(m_staging->path());
    m_input = input;

    m_window = new QWidget;
    m_window->setObjectName(QStringLiteral("SidelumeHostWindow"));
    m_window->setWindowTitle(QStringLiteral("Photos \u2014 %1").arg(QFileInfo(m_options.inputs.first()).fileName()));
    m_window->resize(1400, 900);
    // Closing the window deletes it, so m_window is a QPointer that turns null and the destructor
    // can tell whether anything is left to delete.
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(m_window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(m_window);
    bar->setObjectName(QStringLiteral("SidelumeHostBar"));
    bar->setFixedHeight(40);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 4, 12, 4);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), bar);
    m_cancelButton->setObjectName(QStringLiteral("SidelumeCancel"));
    // Without focus, a click on either button leaves the keyboard with the extension's view.
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_doneButton = new QPushButton(QStringLiteral("Done"), bar);
    m_doneButton->setObjectName(QStringLiteral("SidelumeDone"));
    m_doneButton->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_cancelButton);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Corvane Varion"), bar));
    row->addStretch(1);
    row->addWidget(m_doneButton);
    column->addWidget(bar);

    m_extension = new PhotoEditingViewController(this);
    // A single photo travels in m_input alone. With a.jpg, b.jpg and c.jpg, m_input holds a.jpg
    // and the bracket list holds all three, a.jpg included; it is set here, before start() hands
    // the input over.
    if (m_options.inputs.size() > 1) {
        QList<QUrl> brackets;
        for (const QString& path : m_options.inputs)
            brackets << QUrl::fromLocalFile(path);
        m_extension->setBracketURLs(brackets);
    }
    column->addWidget(m_extension->view(), 1);

    connect(m_doneButton, &QPushButton::clicked, this, &SidelumeHost::done);
    connect(m_cancelButton, &QPushButton::clicked, this, &SidelumeHost::cancel);
    connect(m_extension, &PhotoEditingViewController::refused, this, [this] {
        RV_LOG_INFO(QStringLiteral("harness: photo refused, nothing handed back"));
        end(1);
    });
    connect(m_extension, &PhotoEditingViewController::cancelRequested, this, &SidelumeHost::cancel);
    // The application does not quit on the last closed window, so this handler has to end the run.
    // When the window goes after end(), m_ended is already set and nothing happens.
    connect(m_window, &QObject::destroyed, this, [this] {
        if (!m_ended) {
            RV_LOG_INFO(QStringLiteral("harness: window closed, nothing handed back"));
            end(0);
            QCoreApplication::quit();
        }
    });

    // The lambda uses this, so the registration is kept in m_observers and dropped at the start of
    // the destructor.
    auto loaded = std::make_shared<RVObserverRegistration>(RVNotificationCenter::defaultCenter().observe(
        kRVDocumentDidLoad, nullptr, [this](const RVNotification&) {
            const auto model = m_extension ? m_extension->mainModel() : nullptr;
            const auto processor = model ? model->imageProcessor() : nullptr;
            // Without a model or processor the size stays invalid, and the log reads -1x-1.
            const QSizeF size = processor ? processor->imageSize() : QSizeF();
            RV_LOG_INFO(QStringLiteral("harness: loaded %1x%2").arg(size.width()).arg(size.height()));
            // The parser refuses both flags together. If a second load schedules another press,
            // the guards in done() and cancel() turn it away once the run has ended.
            if (m_options.finish)
                RVScheduler::main().after(kAutomaticDelay, [this] { done(); });
            else if (m_options.cancel)
                RVScheduler::main().after(kAutomaticDelay, [this] { cancel(); });
        }));
    m_observers.push_back(loaded);
}

SidelumeHost::~SidelumeHost()
{
    m_observers.clear();
    if (m_window)
        delete m_window.data();
}

// Gives the extension its two calls in either order, with a pause between them, so both sequences
// can be tried.
void SidelumeHost::start()
{
    if (m_options.viewFirst) {
        showView();
        RVScheduler::main().after(kViewFirstDelay, [this] { handOverInput(); });
    } else {
        handOverInput();
        RVScheduler::main().after(kViewFirstDelay, [this] { showView(); });
    }
}

void SidelumeHost::handOverInput()
{
    RV_LOG_INFO(QStringLiteral("harness: input handed over"));
    m_extension->startContentEditingWithInput(m_input, QImage());
}

void SidelumeHost::showView()
{
    m_window->show();
    RV_LOG_INFO(QStringLiteral("harness: view shown"));
    m_extension->viewWillAppear();
}

void SidelumeHost::done()
{
    if (m_ended || m_finishing)
        return;
    m_finishing = true;
    RV_LOG_INFO(QStringLiteral("harness: done pressed"));
    // The answer may come after the host is gone. The weak pointer is tested on the main thread,
    // just before received() is called.
    QPointer<SidelumeHost> weak(this);
    m_extension->finishContentEditingWithCompletionHandler([weak](PHContentEditingOutputPtr output) {
        // The extension may call back on another thread.
        RVScheduler::main().performOnMain([weak, output] {
            if (weak)
                weak->received(output);
        });
    });
}

void SidelumeHost::received(const PHContentEditingOutputPtr& output)
{
    m_finishing = false;
    const QString rendered = output ? output->renderedContentURL().toLocalFile() : QString();
    // A result counts only when it has both adjustment data and a rendered file that exists on
    // disk; anything less ends with status 1 and leaves the output folder untouched.
    if (!output || !output->adjustmentData() || rendered.isEmpty() || !QFileInfo(rendered).isFile()) {
        RV_LOG_INFO(QStringLiteral("harness: nothing handed back"));
        end(1);
        return;
    }
    QDir out(m_options.outputDirectory);
    const QString target = out.filePath(QStringLiteral("rendered.tiff"));
    QString error;
    // Each step runs only if the one before succeeded. An old rendered.tiff must be removed first
    // because QFile::copy() does not overwrite.
    if (!QDir().mkpath(out.path()))
        error = QStringLiteral("could not make %1").arg(out.path());
    else if (QFile::exists(target) && !QFile::remove(target))
        error = QStringLiteral("could not replace %1").arg(target);
    else if (!QFile::copy(rendered, target))
        error = QStringLiteral("could not write %1").arg(target);
    const PHAdjustmentDataPtr adjustment = output->adjustmentData();
    const QVariantMap record{{QStringLiteral("formatIdentifier"), adjustment->formatIdentifier()},
                             {QStringLiteral("formatVersion"), adjustment->formatVersion()},
                             {QStringLiteral("data"), adjustment->data()}};
    // Written only after the image is in place, so a failed copy leaves no new adjustment.plist
    // beside it.
    if (error.isEmpty() && !RVPropertyList::writeFile(out.filePath(QStringLiteral("adjustment.plist")), record,
                                                      RVPropertyListFormat::Xml, &error))
        error = QStringLiteral("could not write the adjustment data: %1").arg(error);
    if (!error.isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("harness: %1").arg(error));
        end(1);
        return;
    }
    RV_LOG_INFO(QStringLiteral("harness: handed back %1").arg(target));
    end(0);
}

void SidelumeHost::cancel()
{
    if (m_ended)
        return;
    RV_LOG_INFO(QStringLiteral("harness: cancelled"));
    m_extension->cancelContentEditing();
    end(0);
}

// The first status wins: after a Cancel has ended the run with 0, a later end(1) changes nothing.
void SidelumeHost::end(int status)
{
    if (m_ended)
        return;
    m_ended = true;
    m_exitStatus = status;
    // Queued rather than called directly, because start() runs before exec() and a quit() made
    // before the event loop starts has no effect.
    RVScheduler::main().async([] { QCoreApplication::quit(); });
}
