#pragma once
// The caption of one side of a split compare: a title over an optional background image, as wide
// as the title plus 46 points.
#include <QLabel>
#include <QWidget>

class RVSplitCompareLabel : public QWidget {
    Q_OBJECT
public:
    static RVSplitCompareLabel* loadFromXibWithTitle(const QString& title, const QString& backgroundImageName = {},
                                                     QWidget* parent = nullptr);
    QLabel* titleField() const { return m_title; }
    QLabel* imageView() const { return m_image; }
    int widthConstraint() const { return width(); }

private:
    explicit RVSplitCompareLabel(QWidget* parent);
    QLabel* m_image = nullptr;
    QLabel* m_title = nullptr;
};
