#pragma once
// The signed-in face: the photo's name, description, category and privacy, whether the location
// goes along, the signed-in address with its sign-out button, and the upload's progress.
#include "Application/UserStories/Share500px/Views/RVView.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class RVAbstractButton;
class RVSPopUpButton;

class RVShareView : public RVView {
    Q_OBJECT
public:
    // `hasLocation`: the photo carries a location the user may choose to send.
    explicit RVShareView(bool hasLocation = false);

    QLineEdit* nameTextField() const { return m_nameTextField; }
    QPlainTextEdit* descriptionTextField() const { return m_descriptionTextField; }
    RVSPopUpButton* categoryPopUpButton() const { return m_categoryPopUpButton; }
    RVSPopUpButton* privatecyPopUpButton() const { return m_privatecyPopUpButton; }
    QCheckBox* includeLocationButton() const { return m_includeLocationButton; }
    QLabel* emailTextField() const { return m_emailTextField; }
    RVAbstractButton* logOutButton() const { return m_logOutButton; }
    QProgressBar* progressBar() const { return m_progressBar; }

    QString getName() const;
    QString getDescription() const;
    qint64 getCategory() const;
    qint64 getPrivacy() const;
    bool includesLocation() const;
    void setEmail(const QString& email);
    void setCloseCallback(std::function<void()> callback) { m_closeCallback = std::move(callback); }

    // While an upload runs the fields are locked and the bar follows the bytes sent.
    void setUploading(bool uploading);
    void setProgress(qint64 sent, qint64 total);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_nameTextField = nullptr;
    QPlainTextEdit* m_descriptionTextField = nullptr;
    RVSPopUpButton* m_categoryPopUpButton = nullptr;
    RVSPopUpButton* m_privatecyPopUpButton = nullptr;
    QCheckBox* m_includeLocationButton = nullptr;
    QLabel* m_emailTextField = nullptr;
    RVAbstractButton* m_logOutButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    std::function<void()> m_closeCallback;
};
