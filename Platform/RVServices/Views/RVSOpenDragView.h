#pragma once
// A drop area for files: local file URLs dropped on it go to the delegate, which may first refuse
// a list (the drop is then not accepted).
#include <QList>
#include <QUrl>
#include <QWidget>

class RVSOpenDragView;

class RVSOpenDragViewDelegate {
public:
    virtual ~RVSOpenDragViewDelegate() = default;
    virtual void openDragView(RVSOpenDragView* view, const QList<QUrl>& urls) = 0;     // didReceiveURLs
    virtual bool openDragViewValidateURLs(RVSOpenDragView*, const QList<QUrl>&) { return true; }
};

class RVSOpenDragView : public QWidget {
    Q_OBJECT
public:
    explicit RVSOpenDragView(QWidget* parent = nullptr);
    void setDelegate(RVSOpenDragViewDelegate* delegate) { m_delegate = delegate; }
    bool isHighlighted() const { return m_highlighted; }
    // Only local files count; other URLs in a drop are left out.
    static QList<QUrl> fileURLs(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RVSOpenDragViewDelegate* m_delegate = nullptr;
    bool m_highlighted = false;
};
