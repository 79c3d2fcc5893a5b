/*
 * Shows one shared window whose controls act on the document it was last given. Edits go through
 * the view model to that document's settings; the change call comes back as reloadUI, which fills
 * the controls from the model again. The settings, not the widgets, therefore hold the truth.
 * Opening it for another document replaces the view model and leaves the widgets in place.
 */
#include "RVCorDebugWindowController.h"

#include "RVCorDebugViewModel.h"

#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

RVCorDebugWindowController& RVCorDebugWindowController::sharedInstance()
{
    // Created on first use and never deleted, so no widget destructor runs during static teardown,
    // after the application object is gone.
    static RVCorDebugWindowController* instance = new RVCorDebugWindowController;
    return *instance;
}

void RVCorDebugWindowController::showDebugWindowWithMainModel(const std::shared_ptr<RVDocument>& document)
{
    RVCorDebugWindowController& window = sharedInstance();
    window.setMainModel(document);
    window.show();
    window.raise();
    window.activateWindow();
}

RVCorDebugWindowController::RVCorDebugWindowController() : QWidget(nullptr, Qt::Tool)
{
    setObjectName(QStringLiteral("RVCorDebugWindow"));
    setWindowTitle(QStringLiteral("Debug"));
    auto* form = new QFormLayout(this);
    // Listens to clicked, which setChecked does not emit. With toggled, the setChecked calls in
    // reloadUI would flip the flags again.
    auto box = [this, form](const QString& title, void (RVCorDebugViewModel::*change)()) {
        auto* check = new QCheckBox(title, this);
        form->addRow(check);
        // The actions flip the model's flag; they do not read the box.
        connect(check, &QCheckBox::clicked, this, [this, change] {
            if (m_viewModel)
                (m_viewModel.get()->*change)();
        });
        return check;
    };
    m_fastRAW = box(QStringLiteral("Fast RAW opening"), &RVCorDebugViewModel::changeFastRawOpeningFlag);
    m_showFPS = box(QStringLiteral("Show FPS"), &RVCorDebugViewModel::changeShowFpsFlag);
    m_showDevelop = box(QStringLiteral("Show Develop filters"), &RVCorDebugViewModel::changeShowDevelopFilters);
    m_enableLowRes = box(QStringLiteral("Low-resolution pass"), &RVCorDebugViewModel::changeLowResEnabledFlag);
    m_retinaScale = addField(QStringLiteral("Retina scale"), [this](double v) { m_viewModel->setLowResRetinaScale(v); });
    m_nonRetinaScale = addField(QStringLiteral("Non-Retina scale"), [this](double v) { m_viewModel->setLowResNonRetinaScale(v); });
    m_minSide = addField(QStringLiteral("Shortest side"), [this](double v) { m_viewModel->setMinSideLength(v); });
    m_maxSide = addField(QStringLiteral("Longest side"), [this](double v) { m_viewModel->setMaxSideLength(v); });
    m_lcpStatus = new QLabel(this);
    form->addRow(m_lcpStatus);
    auto* reset = new QPushButton(QStringLiteral("Reset to Defaults"), this);
    connect(reset, &QPushButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->resetToDefaults();
    });
    form->addRow(reset);
}

RVCorDebugWindowController::~RVCorDebugWindowController() = default;

std::optional<double> RVCorDebugWindowController::numberFromField(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Rounds to float precision, the same precision reloadUI shows.
    return double(float(value));
}

// Needs the form layout to be installed already, as the cast relies on it. The setters passed in
// use m_viewModel unchecked; the test in the handler below covers them.
QLineEdit* RVCorDebugWindowController::addField(const QString& title, std::function<void(double)> set)
{
    auto* field = new QLineEdit(this);
    static_cast<QFormLayout*>(layout())->addRow(title, field);
    connect(field, &QLineEdit::editingFinished, this, [this, field, set] {
        if (!m_viewModel)
            return;
        if (const auto value = numberFromField(field->text()))
            set(*value);
        reloadUI();   // a field without a number shows the kept value again
    });
    return field;
}

void RVCorDebugWindowController::setMainModel(const std::shared_ptr<RVDocument>& document)
{
    // No document keeps the present one, and the same document keeps its view model. The document
    // is held weakly, so an open debug window does not keep it alive.
    if (!document || document == m_document.lock())
        return;
    m_document = document;
    const auto state = document->applicationState();
    // The assignment destroys the former view model, which unregisters from its own settings, so
    // changes in the earlier document no longer reload this window.
    m_viewModel = std::make_unique<RVCorDebugViewModel>(state ? state->debugModel() : nullptr,
                                                        std::make_unique<RVLcpModel>(document->imageProcessor()));
    m_viewModel->setOnChange([this] { reloadUI(); });
    reloadUI();
}

void RVCorDebugWindowController::reloadUI()
{
    RVCorDebugModel* model = m_viewModel ? m_viewModel->debugModel() : nullptr;
    // With no settings to read, the controls keep what they last showed.
    if (!model)
        return;
    m_fastRAW->setChecked(model->fastRAWOpeningEnabled());
    m_showFPS->setChecked(model->showFPS());
    m_showDevelop->setChecked(model->showDevelopFilters());
    m_enableLowRes->setChecked(model->enableLowRes());
    // QString::number gives six significant digits by default, so 0.1 held as a float, about
    // 0.1000000015, still shows as 0.1.
    m_retinaScale->setText(QString::number(float(model->lowresRetinaScale())));
    m_nonRetinaScale->setText(QString::number(float(model->lowresNonRetinaScale())));
    m_minSide->setText(QString::number(float(model->minSideLength())));
    m_maxSide->setText(QString::number(float(model->maxSideLength())));
    m_lcpStatus->setText(m_viewModel->lcpStatus());
}
