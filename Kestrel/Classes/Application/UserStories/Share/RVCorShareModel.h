#pragma once
// The File menu's "Open In" and "Share" submenus and the top bar's share pop-up: "Open In" the
// desktop's applications for TIFF files; e-mail with the edited image attached (`xdg-email`),
// offered only while the desktop has an e-mail program, and the services registered with
// `RVShareManager` (500px). The pop-up starts with "Export to Image...", then the shares, then
// "Open In". Choosing one renders the full-size image on a copy of the document's processor into
// a private folder ("<name>_edit.tiff", or ".jpeg" for e-mail and the services that ask for JPEG)
// and hands that file on. The original's metadata go along without its location.
#include "Application/UserStories/Share/RVDesktopApplications.h"
#include "Application/UserStories/Share/RVShareManager.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;
class QWidget;
class RVASuperMenu;
class RVDocument;

class RVCorShareModel : public QObject {
    Q_OBJECT
public:
    // What leaves the process; tests replace them.
    struct Hooks {
        // Starts the mail composer with the file attached; false with an error when it cannot, and
        // `failed` later with an error when the desktop has no mail client for it.
        std::function<bool(const QString& file, std::function<void(const QString&)> failed, QString* error)> sendMail;
        std::function<QList<RVDesktopApplication>(const QString& mimeType)> applications;
        // The same for an application of the "Open In" submenu.
        std::function<bool(const RVDesktopApplication&, const QString& file, std::function<void(const QString&)> failed,
                           QString* error)> openIn;
        std::function<void(QWidget* window, const QString& error)> showError;
    };
    static Hooks standardHooks();

    explicit RVCorShareModel(std::function<std::shared_ptr<RVDocument>()> activeDocument, QObject* parent = nullptr);
    ~RVCorShareModel() override;
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Fill the File menu's submenus anew (their items depend on the desktop and the registered
    // services): "Share" with e-mail and the services, "Open In" with the applications.
    void fillShareMenu(QMenu* menu);
    void fillOpenInMenu(QMenu* menu);
    // The desktop has an e-mail program (an application for "mailto" addresses), which `xdg-email`
    // hands the image to; without one e-mail is not offered.
    bool isDefaultMailApp() const;
    // The top bar's pop-up under `view`: "Export to Image...", e-mail and the services (after a
    // separator when there are any), a separator, the "Open In" submenu; `closeCallback` runs
    // when it closes.
    void showSharePopupFromView(QWidget* view, std::function<void()> closeCallback);
    RVASuperMenu* sharePopup() const { return m_popup.get(); }
    // A share is possible: a loaded document in mode 1 or 2 whose window shows no progress.
    bool canExport() const;
    QString activeImageName() const;

    // The shares themselves (the menu's items run them).
    void exportToImage();
    void shareByMail();
    void openIn(const RVDesktopApplication& application);
    void shareWithService(const RVSharingService& service);

    // Renders the active document into a share folder as TIFF (16 bits) or JPEG; `done` gets the
    // file's path, or an empty path and the error.
    void prepareImage(const QString& type, std::function<void(const QString& path, const QString& error)> done);

private:
    // Tells the user, over the window, of a share target that failed after it started.
    std::function<void(const QString& error)> laterFailure();
    QWidget* window() const;
    std::function<std::shared_ptr<RVDocument>()> m_activeDocument;
    Hooks m_hooks;
    std::unique_ptr<RVASuperMenu> m_popup;
};
