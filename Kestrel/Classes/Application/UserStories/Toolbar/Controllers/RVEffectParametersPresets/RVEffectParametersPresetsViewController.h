#pragma once
// An effect's presets as one row of coloured swatches, each showing the picture its preset gives.
// A click applies the preset and marks the swatch until a parameter of the effect changes by other
// means; a reset marks the first again.
#include "Controllers/RVEffectParametersPresets/RVEffectPresetPictures.h"

#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/Views/RVSViewController.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <limits>

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>

// One swatch: its colour framing the preset's picture, and the selection mark.
class RVEffectParametersPresetCellController : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 26, kMarginX = 3, kMarginY = 4, kFrame = 2;
    explicit RVEffectParametersPresetCellController(QWidget* parent = nullptr);
    int index = 0;
    std::function<void(int)> selectedCallback;
    QWidget* selectedView() const { return m_selectedView; }
    QWidget* bgView() const { return m_bgView; }
    void setColor(const QColor& color);
    // The picture inside the colour; a null one shows the colour alone.
    void setPicture(const QImage& picture);
    QImage picture() const { return m_picture; }
    // The size a picture is shown at.
    static QSize pictureSize();
    void selectedAction();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_bgView;
    QWidget* m_selectedView;
    QImage m_picture;
};

class RVEffectParametersPresetsViewController : public RVSViewController {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 30;
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();

    explicit RVEffectParametersPresetsViewController(QObject* parent = nullptr);

    RVImageEffectPtr effect() const { return m_effect; }
    void setEffect(const RVImageEffectPtr& effect);
    qint64 currentIndex() const { return m_currentIndex; }
    QList<RVEffectParametersPresetCellController*> cells() const { return m_cells; }
    // The swatch colours by position; presets beyond the table repeat it from the start.
    static QColor cellColor(int position);

    void activatePreset(int index);
    void validateCellsSelection();
    int preferredHeight() const { return kPreferredHeight; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void configCollectionView();
    void observeParameterChanges();

    RVImageEffectPtr m_effect;
    qint64 m_currentIndex = 0;
    QPointer<QHBoxLayout> m_row;
    QList<RVEffectParametersPresetCellController*> m_cells;
    RVObserverRegistration m_resetObservation;
    RVObserverRegistration m_changeObservation;
    RVEffectPresetPictures m_pictures;
};
