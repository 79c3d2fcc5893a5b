#pragma once
// The editor of the LUT mapping effect: the sliders of "Amount", "Zoom", "Contrast" and
// "Saturation", and a button that shows the applied
// LUT's name and opens the LUT menu (load a file, the download page, recent and built-in files).
// A chosen file is copied into the edit's history cache first; the "Texture" parameter receives
// the copy's path as a file reference.
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"
#include "Controllers/RVCustomEffectViewController/RVRowsAndButtonColumn.h"
#include "Controllers/RVLutEditor/RVLUTModelCollection.h"
#include "Controllers/RVLutEditor/RVMenuHoverPreview.h"

#include <QPointer>

#include <memory>

class RVASuperMenu;
class RVButton;
class QFileDialog;

class RVLUTMappingEffectViewController : public RVCustomEffectViewController {
    Q_OBJECT
public:
    explicit RVLUTMappingEffectViewController(QObject* parent = nullptr);
    ~RVLUTMappingEffectViewController() override;

    QSize preferredContentSize() override;

    RVEffectParameterPtr currentLUTParameter() const { return m_currentLUTParameter; }
    const RVLUTModelCollection& availableLUTs() const { return m_availableLUTs; }
    RVButton* chooseLutButton() const { return m_chooseLutButton; }
    // The LUT menu, built when absent.
    RVASuperMenu* chooseLutMenu();

    // Applies the file (through its cached copy); a real choice (`validateMenu`) also enters the
    // recent list and has the menu rebuilt on its next use.
    void selectLutWithPath(const QString& path, bool validateMenu = true);
    // Shows the file on the canvas without choosing it (the menu's hover preview).
    void previewLutWithPath(const QString& path);
    // What the open panel's OK does with the chosen file.
    void loadLutFileAtPath(const QString& path);

    void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap& info) override;
    void effectViewModelEffectDidResetParams(RVEffectViewModel*) override;

protected:
    void viewDidLoad() override;
    void configureEffectItems() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureView();
    void updateUI();
    void updateWithParameter(const RVEffectParameterPtr& parameter);
    void scheduleApplyOperationOfLUTNamed(const QString& name, const QString& cachedPath);
    void onChooseLut();
    void loadLutFileAction();
    void downloadLutFilesAction();
    void recentLutSelectedAction(int64_t tag);
    void bundleLutSelectedAction(int64_t tag);
    void logControls();

    RVRowsAndButtonColumn m_column;
    QPointer<RVButton> m_chooseLutButton;
    std::unique_ptr<RVASuperMenu> m_chooseLutMenu;
    bool m_menuIsStale = false;
    bool m_logPending = false;
    QPointer<QFileDialog> m_openPanel;
    RVEffectParameterPtr m_currentLUTParameter;
    RVLUTModelCollection m_availableLUTs;
    RVMenuHoverPreview m_hoverPreview;
};
