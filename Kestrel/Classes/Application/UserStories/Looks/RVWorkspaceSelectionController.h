#pragma once
// The workspace selector: a button with the current workspace's title and a menu of the built-in
// and the user's workspaces, "Save As New Workspace..." and "Set as Default". Choosing one sets
// the active layer's filters; the selector recognises when the layer's filters equal a stored
// workspace.
#include "RVWorkspaceMenuItem.h"
#include "Common/Controllers/RVViewController.h"
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/RVWorkspace.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QPointer>
#include <QVariantList>

#include <vector>

class QMenu;
class QToolButton;

class RVWorkspaceSelectionController : public RVViewController,
                                       public RVWorkspaceSelectionProtocol,
                                       public RVWorkspaceMenuItemDelegate {
    Q_OBJECT
public:
    explicit RVWorkspaceSelectionController(QObject* parent = nullptr);

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;

    QString currentIdentifier() const { return m_currentIdentifier; }
    QString currentWorkspaceTitle() const;
    QString buttonTitle() const;
    QMenu* workspaceMenu();
    void selectWorkspace(const QString& identifier);
    void setDefaultWorkspace();
    void createNewWorkspace();
    // False (with a message on the sheet) when the name is taken or the store could not write it.
    bool saveNewWorkspace(const QString& name, QString* error);
    bool deleteWorkspace(const QString& identifier);
    void historyDidChangeHandler();
    void applyDefaultWorkspace();
    void workspaceMenuItemDeleteWorkspace(RVWorkspaceMenuItem* item, const QString& identifier) override;

    static QString customWorkspaceLocalizedName();
    static bool hasWorkspaceName(const QString& name);
    static bool workspaceInfos(const QVariantList& infos, const QString& name);   // holds the name, ignoring case
    // The first info whose filters are `layers` (the image's develop filter counts on neither side).
    static QVariantMap workspaceInfoFromInfos(const QVariantList& infos, const QStringList& layers);
    static QString menuLabel(const QString& title);   // 21 characters, then "..."

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RVImageProcessorPtr processor() const;
    RVLayerPtr activeLayer() const;
    void configureNotifications();
    void reconfigureNotifications();
    void documentDidLoad();
    void filterCheck();
    void reloadWorkspaces();
    void setCurrentIdentifier(const QString& identifier);
    void setCurrentIdentifier(const QString& identifier, const QString& title);
    void logMenuRows();

    QString m_currentIdentifier;
    QString m_title;
    QPointer<QToolButton> m_button;
    RVOneShotTimer m_recognition;
    std::vector<RVObserverRegistration> m_documentRegistrations;
    std::vector<RVObserverRegistration> m_processorRegistrations;
    std::vector<RVObserverRegistration> m_layerRegistrations;
};
