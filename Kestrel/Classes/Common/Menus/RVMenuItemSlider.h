#pragma once
// A menu row that adjusts one value: its title, a slider and the value as text. The row is a
// QWidgetAction, so a plain menu shows it as it is and a super menu through RVASuperMenuWidgetItem.
// The value shown comes from updateValueBlock each time a row is made; a move by the user goes to
// didChangeBlock, whose cursor (if any) the slider shows while the value changes.
#include <QCursor>
#include <QPointer>
#include <QString>
#include <QWidgetAction>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QSlider;

struct RVMenuItemSliderParameters {
    std::int64_t min = 0;
    std::int64_t max = 100;
    std::int64_t def = 0;
    bool operator==(const RVMenuItemSliderParameters&) const = default;
};

class RVMenuItemSlider : public QWidgetAction {
    Q_OBJECT
public:
    enum SliderType : std::int64_t {
        RVMenuItemSliderTypeWhole = 0,     // whole steps
        RVMenuItemSliderTypeTenths = 1,    // steps of a tenth (the mask feather)
    };

    explicit RVMenuItemSlider(const QString& title, RVMenuItemSliderParameters parameters = {},
                              QObject* parent = nullptr);
    ~RVMenuItemSlider() override;

    QString title() const { return m_title; }
    RVMenuItemSliderParameters parameters() const { return m_parameters; }
    std::int64_t sliderType() const { return m_sliderType; }
    void setSliderType(std::int64_t type);

    double value() const { return m_value; }
    // Shows `value` (kept within the parameters) without telling didChangeBlock.
    void setValue(double value);
    // Asks updateValueBlock for the value to show.
    void updateValue();

    // The value label's text; the default shows the value with the slider type's precision.
    void setValueFormatter(std::function<QString(double)> formatter);
    QString valueText() const;

    std::function<double()> updateValueBlock;
    std::function<std::optional<QCursor>(double)> didChangeBlock;
    // A drag of the slider starts and ends (a drag is one change for whoever records them).
    std::function<void()> dragDidBeginBlock;
    std::function<void()> dragDidEndBlock;

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    int sliderSteps() const { return m_sliderType == RVMenuItemSliderTypeTenths ? 10 : 1; }
    void userDidMove(int position);
    void refreshWidgets();
    void endDrag();

    QString m_title;
    RVMenuItemSliderParameters m_parameters;
    std::int64_t m_sliderType = RVMenuItemSliderTypeWhole;
    double m_value = 0;
    std::function<QString(double)> m_formatter;
    bool m_dragging = false;
};
