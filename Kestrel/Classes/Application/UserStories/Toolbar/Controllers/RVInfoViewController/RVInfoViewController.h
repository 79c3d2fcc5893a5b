#pragma once
// The image information of the panel: ISO speed, focal length, aperture and shutter speed of the
// open image, those the file gives, with a separator between each two shown; the no-EXIF label
// when it gives none of them. Follows the document's processor wrapper.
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
    QLabel* shutterSpeedLabel() { view(); return m_shutterSpeedLabel; }
    QLabel* noEXIFLabel() { view(); return m_noEXIFLabel; }
    QWidget* isoSeparator() { view(); return m_isoSeparator; }
    QWidget* focalLengthSeparator() { view(); return m_focalLengthSeparator; }
    QWidget* apertureSeparator() { view(); return m_apertureSeparator; }
    QWidget* infoView() { view(); return m_infoView; }
    // What the row shows, left to right: each shown value, "|" for each shown separator, or the
    // no-EXIF label's text.
    QString shownText();
    // "1/250s", "1/2.5s", "2s", "1.5s"; empty for a time that is not above 0.
    static QString shutterSpeedText(double seconds);

    void didChangeExifInfo(RVImageProcessorViewModel* model) override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void setupISO(const RVExifInfo* info);
    void setupFocalLength(const RVExifInfo* info);
    void setupAperture(const RVExifInfo* info);
    void setupShutterSpeed(const RVExifInfo* info);
    // Shows the labels that have text, and a separator only between two of them.
    void placeSeparators();
    void refreshFromViewModel();

    RVImageProcessorViewModelPtr m_viewModel;
    QPointer<QWidget> m_infoView;
    QPointer<QLabel> m_isoLabel, m_focalLength, m_apertureLabel, m_shutterSpeedLabel, m_noEXIFLabel;
    QPointer<QWidget> m_isoSeparator, m_focalLengthSeparator, m_apertureSeparator;
};
