#pragma once
// The image information of the panel: ISO speed, focal length and aperture of the open image,
// each with a separator, or the no-EXIF label when the image gives none of them. Follows the
// document's processor wrapper.
#include "Service/Protocols/RVInjectableProtocols.h"
#include "Service/Services/RVImageProcessorViewModel.h"

#include "Common/Controllers/RVViewController.h"

#include <QLabel>
#include <QPointer>

class RVInfoViewController : public RVViewController, public RVImageInfoProtocol, public RVToolbarModelObservingProtocol {
    Q_OBJECT
public:
    explicit RVInfoViewController(QObject* parent = nullptr);
    ~RVInfoViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    RVImageProcessorViewModelPtr viewModel() const { return m_viewModel; }
    void setViewModel(const RVImageProcessorViewModelPtr& viewModel);
    // Null: no information.
    virtual void updateWithImageInfo(const RVExifInfo* info);

    QLabel* isoLabel() { view(); return m_isoLabel; }
    QLabel* focalLength() { view(); return m_focalLength; }
    QLabel* apertureLabel() { view(); return m_apertureLabel; }
    QLabel* noEXIFLabel() { view(); return m_noEXIFLabel; }
    QWidget* isoSeparator() { view(); return m_isoSeparator; }
    QWidget* focalLengthSeparator() { view(); return m_focalLengthSeparator; }
    QWidget* apertureSeparator() { view(); return m_apertureSeparator; }
    QWidget* infoView() { view(); return m_infoView; }

    void didChangeExifInfo(RVImageProcessorViewModel* model) override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void setupISO(const RVExifInfo* info);
    void setupFocalLength(const RVExifInfo* info);
    void setupAperture(const RVExifInfo* info);
    void refreshFromViewModel();

    RVImageProcessorViewModelPtr m_viewModel;
    QPointer<QWidget> m_infoView;
    QPointer<QLabel> m_isoLabel, m_focalLength, m_apertureLabel, m_noEXIFLabel;
    QPointer<QWidget> m_isoSeparator, m_focalLengthSeparator, m_apertureSeparator;
};
