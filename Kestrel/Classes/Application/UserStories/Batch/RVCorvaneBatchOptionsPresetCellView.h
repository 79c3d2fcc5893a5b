#pragma once
// One row of the batch option presets: an icon, the preset's name (edited in place while a new
// preset is named) and, on a user preset under the pointer, a delete button.
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class RVCorvaneBatchOptionsPresetCellView;

class RVCorvaneBatchOptionsPresetCellViewDelegate {
public:
    virtual ~RVCorvaneBatchOptionsPresetCellViewDelegate() = default;
    virtual bool cellShouldEndEditing(RVCorvaneBatchOptionsPresetCellView* cell, const QString& title) = 0;
    virtual void cellDidEndEditing(RVCorvaneBatchOptionsPresetCellView* cell, const QString& title) = 0;
    virtual void cellDidDelete(RVCorvaneBatchOptionsPresetCellView* cell) = 0;
    virtual unsigned currentBatchOptionsMode() const = 0;
};

class RVCorvaneBatchOptionsPresetCellView : public QWidget {
    Q_OBJECT
public:
    enum Type : unsigned { BuiltIn = 0, User = 1 };

    RVCorvaneBatchOptionsPresetCellView(Type type, RVCorvaneBatchOptionsPresetCellViewDelegate* delegate, QWidget* parent = nullptr);

    Type type() const { return m_type; }
    QString title() const;
    void setTitle(const QString& title);
    // The name of the icon ("emailIcon", "webIcon", "last_used_icon"); empty for none.
    void setIconName(const QString& name);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);
    void setSelected(bool selected, bool editing);
    // Shows the title as refused: highlighted, the caret at its end.
    void highlightTitle();
    QLineEdit* titleField() const { return m_title; }
    QToolButton* deleteButton() const { return m_delete; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void update();
    void updateTextColour();
    bool deleteButtonAllowed() const;
    bool askToEnd();

    Type m_type;
    RVCorvaneBatchOptionsPresetCellViewDelegate* m_delegate;
    QLabel* m_icon;
    QLineEdit* m_title;
    QToolButton* m_delete;
    QString m_iconName;
    bool m_selected = false;
    bool m_editing = false;
    bool m_hovered = false;
    bool m_ending = false;
    bool m_cellDidAskEndEditing = false;
};
