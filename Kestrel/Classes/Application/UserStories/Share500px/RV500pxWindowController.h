#pragma once
// The 500px sheet on a document window. It shows the sign-in face or the share face, as the stored
// sign-in state says, runs the sign-in and the upload through the client, shows the upload's
// progress and its result, and keeps itself open on a failure so that nothing typed is lost.
#include "Application/UserStories/Share500px/Views/RVButtonView.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QDialog>
#include <QPointer>
#include <QVariantMap>

class QLabel;
class QVBoxLayout;
class RVApiRequest;
class RVLoginView;
class RVShareView;

class RV500pxWindowController : public QDialog, public RVButtonViewDelegate {
    Q_OBJECT
public:
    static void show500pxInWindow(QWidget* window, const QString& apiKey, const QString& apiSecret,
                                  const QString& imageName, const QString& imagePath, const QVariantMap& userInfo);
    // The sheet of the last call, while it lives.
    static RV500pxWindowController* current();

    explicit RV500pxWindowController(QWidget* parentWindow);
    ~RV500pxWindowController() override;

    QWidget* mainView() const { return m_mainView; }
    QWidget* buttonView() const { return m_buttonView; }
    RVButtonView* buttons() const;
    RVLoginView* loginView() const;
    RVShareView* shareView() const;
    QLabel* resultLabel() const { return m_resultLabel; }
    double bButtonViewConstraint() const { return m_bButtonViewConstraint; }

    void update();
    void reloadMainView();
    void close500px();
    void rvButtonView(RVButtonView* view, qint64 type) override;

private:
    void signIn();
    void upload();
    void showResult(const QVariant& answer);
    void setBusy(bool busy);
    void logControls();

    QString m_imagePath;
    QVariantMap m_userInfo;
    QWidget* m_mainView = nullptr;
    QWidget* m_buttonView = nullptr;
    QLabel* m_resultLabel = nullptr;
    QVBoxLayout* m_layout = nullptr;
    double m_bButtonViewConstraint = 45;
    bool m_done = false;
    std::shared_ptr<RVApiRequest> m_upload;
    RVObserverRegistration m_endSheetObserver;
};
