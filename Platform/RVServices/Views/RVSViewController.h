#pragma once
// The view controller base: owns one view, made on first request by loadView() (an interface built
// in code, named by the controller's interface name), followed by viewDidLoad().
#include <QObject>
#include <QPointer>
#include <QWidget>

class RVSViewController : public QObject {
    Q_OBJECT
public:
    explicit RVSViewController(const QString& nibName = {}, QObject* parent = nullptr);
    ~RVSViewController() override;

    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    // The view was made and then freed with the widget it was placed in; its subviews went with it.
    bool isViewLost() const { return m_viewWasSet && m_view.isNull(); }
    QString nibName() const { return m_nibName; }
    // Frees `controller` and its view, also a view placed in a layout: a controller dropped from a
    // list takes its row with it instead of leaving it on screen under the next rows.
    static void deleteWithView(RVSViewController* controller);

protected:
    // Makes the view; the base makes an empty one.
    virtual QWidget* loadView();
    virtual void viewDidLoad() {}
    void setView(QWidget* view);

private:
    QString m_nibName;
    QPointer<QWidget> m_view;
    bool m_loading = false;
    bool m_viewWasSet = false;
};
