#pragma once
// The image information bar of an HDR document: before the capture values it shows the exposure
// range of the brackets ("EV  -2.0....0.0....+2.0") and, when the image has capture values, how
// many brackets went in ("3 img").
#include "Application/UserStories/Toolbar/Controllers/RVInfoViewController/RVInfoViewController.h"

#include <QList>

class RVQueInfoViewController : public RVInfoViewController {
    Q_OBJECT
public:
    explicit RVQueInfoViewController(QObject* parent = nullptr);

    void updateWithImageInfo(const RVExifInfo* info) override;
    void setupEVTextFieldForHDRValues(const QList<double>& values);
    void setupImagesCountWithEXIFLoadFlag(bool exifLoaded);

    QLabel* evLabel() { view(); return m_evLabel; }
    QLabel* imagesCountLabel() { view(); return m_imagesCountLabel; }
    QWidget* imageCountSeparator() { view(); return m_imageCountSeparator; }
    double evLeadingConstraint() const { return m_evLeadingConstraint; }
    double imageCountWidthConstraint() const { return m_imageCountWidthConstraint; }

protected:
    QWidget* loadView() override;

private:
    QPointer<QLabel> m_evLabel, m_imagesCountLabel;
    QPointer<QWidget> m_imageCountSeparator;
    double m_evLeadingConstraint = 0;
    double m_imageCountWidthConstraint = 0;
};
