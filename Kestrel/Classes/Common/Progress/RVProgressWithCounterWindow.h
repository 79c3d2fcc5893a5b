/*
 * Declares a sheet whose whole state is a counter and its maximum. Callers set the maximum, then
 * increment once per item; the text and the bar are derived from the two numbers.
 */
#pragma once
// The item-counter sheet: "n of m" and a bar at n / m.
#include "Common/Progress/RVProgressWindow.h"

#include <cstdint>
#include <functional>

class QLabel;
class RVLineProgressView;

class RVProgressWithCounterWindow : public RVProgressWindow {
    Q_OBJECT
public:
    explicit RVProgressWithCounterWindow(const QString& title = {}, QWidget* parent = nullptr);

    std::int64_t counter() const { return m_counter; }
    std::int64_t counterMaxValue() const { return m_max; }
    void setCounterMaxValue(std::int64_t max);
    void incrementCounter();
    // Uses >=, so passing the maximum also counts as reached. Before a maximum is set this is true
    // as well, because 0 >= 0.
    bool didReachCountMaxValue() const { return m_counter >= m_max; }
    void setCancelBlock(std::function<void()> block) { m_cancelBlock = std::move(block); }
    void cancelAction();
    void forceHangAnimation();

    QLabel* percentTextField() const { return m_percentTextField; }
    RVLineProgressView* lineProgressView() const { return m_lineProgressView; }

private:
    void updateProgress();
    std::int64_t m_counter = 0;
    std::int64_t m_max = 0;
    std::function<void()> m_cancelBlock;
    // Both views have no default value: the constructor must create them before its first
    // updateProgress call.
    QLabel* m_percentTextField;
    RVLineProgressView* m_lineProgressView;
};
