#pragma once
// The photo library extension's principal controller: it takes one photo from the host, opens it
// as the main model of an editor embedded in its own view, and on finish renders the full-size
// result as a 16-bit TIFF with the photo's metadata and hands it back with a fixed adjustment
// record. Given brackets of one scene instead, the main model is an HDR merge document that first
// shows the merge screen. Main thread only.
#include "PhotosEditing/PHContentEditing.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Containers/RVContainer.h"
#include "Common/Controllers/RVViewController.h"

#include "RVServices/Views/RVSViewController.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>

class RVExtensionContainerView;
class RVOpenedDocumentProtocol;

// The adjustment record handed back with every result.
inline constexpr char kRVExtensionAdjustmentFormatVersion[] = "1.0";
inline constexpr char kRVExtensionAdjustmentData[] = "CorvaneExtentionAdjustData";

class PhotoEditingViewController : public RVSViewController, public PHContentEditingController {
    Q_OBJECT
public:
    explicit PhotoEditingViewController(QObject* parent = nullptr);
    ~PhotoEditingViewController() override;

    // Once per process: the engine, then the migration of old presets.
    static void initialize();
    // The extension's own identifier: the application's with the extension's suffix.
    static QString extensionBundleIdentifier();

    // PHContentEditingController
    bool canHandleAdjustmentData(const PHAdjustmentData& data) const override;
    void startContentEditingWithInput(const PHContentEditingInputPtr& input, const QImage& placeholderImage) override;
    void finishContentEditingWithCompletionHandler(std::function<void(PHContentEditingOutputPtr)> completion) override;
    void cancelContentEditing() override;
    bool shouldShowCancelConfirmation() const override { return false; }

    // The view became visible (the host calls this once it shows the view).
    void viewWillAppear();

    // How an alert reaches the user (a modal message box on the host window); tests replace it.
    void setAlertHandler(std::function<void(const QString& message, const QString& informative)> handler)
    {
        m_showAlert = std::move(handler);
    }

    // Brackets of one scene (two or more): the photo is merged from them first.
    void setBracketURLs(const QList<QUrl>& urls) { m_bracketURLs = urls; }

    PHContentEditingInputPtr input() const { return m_input; }
    std::shared_ptr<RVDocument> mainModel() const { return m_mainModel; }
    RVViewController* mainController() const { return m_mainController; }
    RVExtensionContainerView* containerView() const;

    // The pixel size of the image at the URL as its file says; the empty size when unreadable.
    static QSizeF sizeForImageURL(const QUrl& url);
    // Too small a photo (under 50 by 50) is refused with the size alert; an unreadable one is left to the engine.
    bool validateSizeForURL(const QUrl& url);

signals:
    // The size check refused the photo: the extension ends without handing anything back.
    void refused();
    // The user left the merge screen with Cancel: there is nothing to hand back.
    void cancelRequested();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void presentContent();
    void configContainerWithModel(const std::shared_ptr<RVDocument>& model);
    void appTransitPostEscape();
    void loadContent();
    void showDenoiseProgress();
    void clearContent();
    QWidget* hostWindow() const;
    void showAlert(const QString& name, const QString& message, const QString& informative);

    std::function<void(const QString&, const QString&)> m_showAlert;

    PHContentEditingInputPtr m_input;
    QList<QUrl> m_bracketURLs;
    QPointer<RVContainer> m_topContainer;
    QPointer<RVContainer> m_centerContainer;
    QPointer<RVViewController> m_topbarController;
    QPointer<RVViewController> m_mainController;
    std::shared_ptr<RVDocument> m_mainModel;
    std::shared_ptr<RVOpenedDocumentProtocol> m_openedDocument;
    bool m_viewWillAppearDidHappen = false;
    bool m_presenting = false;
    std::uint64_t m_denoiseTask = 0;
    struct Observers;
    std::unique_ptr<Observers> m_observers;
};
