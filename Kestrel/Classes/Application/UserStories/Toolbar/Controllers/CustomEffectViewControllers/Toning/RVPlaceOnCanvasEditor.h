#pragma once
// An editor that is its filter's parameter list under one button, which enters the filter's
// tuning mode so the user places the effect on the canvas.
#include "Controllers/CustomEffectViewControllers/Toning/RVParameterRows.h"
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"

class QVBoxLayout;

class RVPlaceOnCanvasEditor : public RVSegmentModeEffectViewController {
    Q_OBJECT
public:
    // The list's height plus room for the button; the list keeps its own height.
    QSize preferredContentSize() override { return QSize(0, m_rows.height() + m_buttonRoom); }
    int listHeight() const { return m_rows.height(); }

protected:
    RVPlaceOnCanvasEditor(QString buttonTitle, QString buttonComment, int buttonRoom, QObject* parent);
    void viewDidLoad() override;
    void configureEffectItems() override;

private:
    const QString m_buttonTitle;
    const QString m_buttonComment;
    const int m_buttonRoom;
    RVParameterRows m_rows;
    QPointer<QVBoxLayout> m_column;
};
