#pragma once
// The open-image screen, the content of a window in mode 100: the open button, a drop area for
// image files, the sample images, batch processing, four link buttons and the version and
// copyright lines. Every way of opening ends in the document controller.
#include "Common/Controllers/RVViewController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include "RVServices/Views/RVSOpenDragView.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include "Common/Controls/RVButton.h"
#include "RVServices/Views/RVLocalizedControls.h"

class RVOpenImageController : public RVViewController,
                              public RVOpenImageControllerProtocol,
                              public RVSOpenDragViewDelegate {
    Q_OBJECT
public:
    explicit RVOpenImageController(QObject* parent = nullptr);

    void configureController();

    // Button actions.
    void loadDocument();
    void loadSampleImages();
    void showBatchProcessing();

    // The drop area: only the last URL decides, by its lower-cased extension against the
    // application's document types ("rvquepack" never).
    void openDragView(RVSOpenDragView* view, const QList<QUrl>& urls) override;
    bool openDragViewValidateURLs(RVSOpenDragView* view, const QList<QUrl>& urls) override;
    static bool acceptsDroppedURLs(const QList<QUrl>& urls, const QVariantMap& infoDictionary);
    // The info dictionary whose "CFBundleDocumentTypes" the drop check reads (the bundle's by default).
    void setInfoDictionary(const QVariantMap& info) { m_info = info; }

    // The full paths of the visible files of the sample folder, sorted; empty when it cannot be listed.
    static QStringList sampleImagePaths(const QString& folder);

    RVButton* openButton() const { return m_openButton; }
    RVButton* loadSampleImagesButton() const { return m_loadSampleImagesButton; }
    RVButton* batchProcessingButton() const { return m_batchProcessingButton; }
    RVButton* appProductButton() const { return m_appProductButton; }
    RVButton* appNewsButton() const { return m_appNewsButton; }
    RVButton* appGuideButton() const { return m_appGuideButton; }
    RVButton* appPresetsButton() const { return m_appPresetsButton; }
    RVLocalizedTextField* versionLabel() const { return m_versionLabel; }
    RVLocalizedTextField* copyrightLabel() const { return m_copyrightLabel; }
    RVSOpenDragView* dropView() const { return m_dropView; }

    // The address a link button opens.
    static QString hyperlink(const RVButton* button);
    // Opens a link of the screen; one that cannot be opened is told to the user.
    void openHyperlink(const QString& address);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void setHyperlink(RVButton* button, const QString& key);

    QPointer<RVButton> m_openButton;
    QPointer<RVButton> m_loadSampleImagesButton;
    QPointer<RVButton> m_batchProcessingButton;
    QPointer<RVButton> m_appProductButton;
    QPointer<RVButton> m_appNewsButton;
    QPointer<RVButton> m_appGuideButton;
    QPointer<RVButton> m_appPresetsButton;
    QPointer<RVLocalizedTextField> m_versionLabel;
    QPointer<RVLocalizedTextField> m_copyrightLabel;
    QPointer<RVSOpenDragView> m_dropView;
    QVariantMap m_info;
};
