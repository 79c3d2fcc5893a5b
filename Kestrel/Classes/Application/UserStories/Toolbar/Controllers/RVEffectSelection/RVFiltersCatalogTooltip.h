#pragma once
// The catalogue's tooltip: the title (upper case), description and preview picture of the filter
// row under the pointer, beside the catalogue and centred on the row (pulled up to end at the
// catalogue's bottom edge when the row is low). Its button turns it on and off; the choice is kept
// under "RVFiltersCatalogTooltipEnabledKey" (absent: on).
#include <QLabel>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class RVButton;

class RVFiltersCatalogTooltip : public QObject {
    Q_OBJECT
public:
    static inline const QString kEnabledKey = QStringLiteral("RVFiltersCatalogTooltipEnabledKey");
    static constexpr int kWidth = 220;

    // `catalogue` is the catalogue's view; the tooltip floats beside it in the same window.
    explicit RVFiltersCatalogTooltip(QWidget* catalogue, QObject* parent = nullptr);
    ~RVFiltersCatalogTooltip() override;

    RVButton* tooltipBtn() const { return m_button; }
    QWidget* tooltipContainer() const { return m_container; }
    QLabel* tooltipTitleLabel() const { return m_title; }
    QLabel* tooltipDescField() const { return m_description; }
    QLabel* tooltipImageView() const { return m_image; }
    static bool tooltipsEnabled();

    // Shows the record's tooltip beside `row` (a row of the catalogue), or hides it when there is
    // no row, no record, or the tooltips are off.
    void tune(QWidget* row, const std::optional<QVariantMap>& record);
    // The tooltip's top inside the catalogue of height `viewHeight` for a row at `rowTop` of
    // `rowHeight`, the tooltip being `tooltipHeight` high.
    static int tooltipTop(int viewHeight, int rowTop, int rowHeight, int tooltipHeight);

private:
    void switchTooltipsState(bool pushed);

    QPointer<QWidget> m_catalogue;
    QPointer<RVButton> m_button;
    QPointer<QWidget> m_container;
    QPointer<QLabel> m_title, m_description, m_image;
};
