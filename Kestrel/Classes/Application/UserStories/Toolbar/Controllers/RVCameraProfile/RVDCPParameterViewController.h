#pragma once
// The camera profile row of the develop editor: a button titled with the current profile that
// opens a menu of the default profile, the profiles installed for this camera, commands to load a
// profile file or take the one a DNG holds, the user's own profiles and a command that makes the
// chosen profile the camera's default. The choice is kept as optional data of the develop
// filter's "Texture" parameter: the path of the profile's copy in the document's history cache
// and the profile's name.
#include "Controllers/RVLutEditor/RVMenuHoverPreview.h"
#include "Controllers/RVParamViewController/RVParamViewController.h"

#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class RVASuperMenu;
class RVButton;
class RVSuperMenuItem;
class QToolButton;

inline const QString kRVDCPNameKey = QStringLiteral("RVDCPNameKey");
inline const QString kRVDCPPathKey = QStringLiteral("RVDCPPathKey");
inline const QString kRVParameterOptionalDataPathKey = QStringLiteral("RVParameterOptionalDataPathKey");
inline const QString kRVParameterOptionalDataOrigFileNameKey = QStringLiteral("RVParameterOptionalDataOrigFileNameKey");
inline const QString kRVDCPLastDirURLKey = QStringLiteral("RVDCPLastDirURLKey");
inline const QString kRVDCPDngLastDirURLKey = QStringLiteral("RVDCPDngLastDirURLKey");

class RVDCPParameterViewController : public RVParamViewController {
    Q_OBJECT
public:
    explicit RVDCPParameterViewController(const RVEffectParameterPtr& parameter = nullptr, QObject* parent = nullptr);
    ~RVDCPParameterViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    void setExifDataGetter(std::function<QVariantMap()> getter) { m_exifDataGetter = std::move(getter); }

    RVButton* dcpButton();
    RVASuperMenu* dcpMenu();
    // Installed profiles for the image's camera, cached until the image processor reports an update.
    QVariantList systemDCPs();

    void reloadDCPMenu();
    void validateSelection();
    void dcpButtonAction();
    void selectDCPActionHandler(RVSuperMenuItem* item);
    // Nothing happens when either is missing; an empty path is the default profile.
    void setParamOptionalDataWithPath(const std::optional<QString>& path, const std::optional<QString>& name);
    void setParamOptionalData(const QVariantMap& data);
    void loadCustomDCPAction();
    void loadDCPFromDNGAction();
    void setAsDefaultForThisCameraAction();
    // Copies a chosen profile file into the user folder and chooses it; the alert text on failure.
    QString addCustomDCPAtPath(const QString& path);
    // Takes the profile of a DNG into the user folder and chooses it; the alert text on failure.
    QString addDCPFromDNGAtPath(const QString& dngPath);
    void deleteUserDCP(const QVariantMap& description);
    // The delete button of a user profile's row: hides the menu and asks before deleting.
    void userDCPMenuItemDeleteDCP(const QVariantMap& description);
    // The question asked before a deletion, answering whether to delete (tests replace it).
    static std::function<void(QWidget* window, const QString& name, std::function<void(bool)> answer)>& deleteConfirmation();

    // The stored choice, when the parameter holds one of the right shape.
    std::optional<QVariantMap> storedChoice() const;
    // A user profile's menu label: at most 30 characters, longer names cut with "...".
    static QString userProfileLabel(const QString& name);
    // Shown after the current event (tests replace it).
    static std::function<void(const QString&)>& alertPresenter();

    int preferredHeight() const override { return 21; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void parameterValueDidChange(const RVNotification&) override;
    void parameterValueReset(const RVNotification&) override;
    void parameterOptionalDataDidChange(const RVNotification&) override;
    void parameterDidChange() override;

private:
    QVariantMap cameraExif() const;
    QString chooseFile(const QString& type, const QString& lastDirKey);
    void asyncShowAlertWithInformativeText(const QString& text);
    void refresh();

    QPointer<RVButton> m_dcpButton;
    std::unique_ptr<RVASuperMenu> m_dcpMenu;
    std::optional<QVariantList> m_systemDCPs;
    bool m_configuredFromScratch = false;
    std::function<QVariantMap()> m_exifDataGetter;
    RVObserverRegistration m_processorObservation;
    void showDeleteButtonFor(const RVSuperMenuItem* item);

    RVMenuHoverPreview m_hoverPreview;
    QSet<const RVSuperMenuItem*> m_userItems;
    QPointer<QToolButton> m_deleteButton;
};
