#pragma once
// The looks panel's group button: the shown group's name, and for a look pack a delete badge in
// its top-right corner while the pointer is over it. The badge reports the button's tag (the
// group index) to the delete callback.
#include <QPointer>
#include <QToolButton>

#include <cstdint>
#include <functional>

class RVPresetGroupView : public QToolButton {
    Q_OBJECT
public:
    using DeleteCallback = std::function<void(int64_t)>;

    explicit RVPresetGroupView(QWidget* parent = nullptr);

    // Without a callback the badge never shows.
    void setDeleteCallback(DeleteCallback callback);
    bool hasDeleteCallback() const { return bool(m_deleteCallback); }
    void setTag(int64_t tag) { m_tag = tag; }
    int64_t tag() const { return m_tag; }
    QToolButton* deleteGroupButton() const { return m_deleteGroupButton; }
    void deleteGroup();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBadge();

    DeleteCallback m_deleteCallback;
    QPointer<QToolButton> m_deleteGroupButton;
    int64_t m_tag = 0;
};
