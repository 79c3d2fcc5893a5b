#pragma once
// A row of equal segments, one selected; a click on another segment selects it and reports it.
#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>

class RVSSegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit RVSSegmentedControl(QWidget* parent = nullptr);

    void setSegments(const QStringList& labels);
    int segmentCount() const { return int(m_labels.size()); }
    QString labelForSegment(int segment) const { return m_labels.value(segment); }
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int segment);        // out of range: none selected; no report
    void setAction(std::function<void(int)> action) { m_action = std::move(action); }

    QColor textColor, selectedTextColor = Qt::white, borderColor = QColor(70, 70, 70),
           buttonDefaultColor = QColor(45, 45, 45), selectedButtonColor = QColor(90, 90, 90);
    double cornerRadius = 3;

    QSize sizeHint() const override;
    QRect rectForSegment(int segment) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStringList m_labels;
    int m_selected = -1;
    std::function<void(int)> m_action;
};
