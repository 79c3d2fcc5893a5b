#pragma once
// The options a host passed on the command line when it started the editor, and the two ways the
// host's edit ends (applied or cancelled). Options:
//   <image path>                       a plain argument; more than one makes an HDR set
//   -RVPluginMode                      start in plug-in mode
//   -RVPhotoshopPluginOwner            owner 1
//   -RVElementsPluginOwner             owner 3
//   -RVLightroomPluginOwner            owner 0
//   -RVPresetPath <path>               the host's re-edit file (serialized document)
//   -RVPluginOriginalImageName <name>  the host document's title
//   -RVShouldProcessAutomatically      apply the preset and return without the interface
//   -RVExportPresets <path>            write the presets information there and quit
// Other options ("-NSFoo", Qt's own) are ignored, and so is an option missing its value.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

enum RVPluginOwner : uint64_t {
    RVPluginOwnerLightroom = 0,
    RVPluginOwnerPhotoshop = 1,
    RVPluginOwnerAperture = 2,
    RVPluginOwnerPhotoshopElements = 3,
};

class RVSPluginModeManager {
public:
    // Reads the process's command line on first use (with or without an application object).
    static RVSPluginModeManager& sharedManager();

    // Replaces every option with those of `arguments` (the first one is the program's name).
    void configureWithArguments(const QStringList& arguments);

    bool isPluginMode() const { return m_pluginMode; }
    uint64_t pluginOwner() const { return m_owner; }
    QString imagePath() const { return m_imagePaths.value(0); }
    // Every plain argument: the files to open.
    QStringList imagePaths() const { return m_imagePaths; }
    // Every image path when the host passed more than one; empty for a single image.
    QStringList HDRPaths() const { return m_imagePaths.size() > 1 ? m_imagePaths : QStringList(); }
    // Where the result goes: over the image the host handed in.
    QString savePath() const { return imagePath(); }
    QString originalImageName() const { return m_originalImageName; }
    QString exportPresetsPath() const { return m_exportPresetsPath; }
    QString presetPath() const { return m_presetPath; }
    bool isProcessAutomatically() const { return m_processAutomatically; }

    // Set by a host integration that asks for TIFF results; none from the command line.
    QString lightroomExtrasResPath() const { return m_lightroomExtrasResPath; }
    void setLightroomExtrasResPath(const QString& path) { m_lightroomExtrasResPath = path; }
    // The look a host asked for; none from the command line.
    QString presetName() const { return m_presetName; }
    QString presetID() const { return m_presetID; }
    void setPreset(const QString& name, const QString& identifier);

    // Photoshop round trip: the host keeps the edit for a re-edit when it gave a preset path.
    bool isValidConditionsForPSSmartObject() const;
    // The host's re-edit file exists and is not empty.
    bool psSmartObjectDataExists() const;
    // Its content (the serialized document); empty when there is none or it cannot be read, and
    // then `error` (when given) says why.
    QByteArray smartPressetData(QString* error = nullptr) const;
    // Writes the serialized document of the edit as the re-edit file. False when it cannot, or
    // when the file is to be left as it was.
    bool storeSmartPressetData(const QByteArray& data);
    // The re-edit file held something the editor could not read: it is the host's, so it is never
    // written over in this session.
    void leaveStoredEditAsItWas() { m_storedEditLeftAsItWas = true; }
    bool isStoredEditLeftAsItWas() const { return m_storedEditLeftAsItWas; }

    // The result has been written over savePath().
    void applyPluginMode();
    // Ends the host's edit without a result: the image stays as it was and the application quits.
    void cancelEditImage();
    bool isPluginApplied() const { return m_applied; }
    bool isEditCancelled() const { return m_cancelled; }
    // What "quit" means (tests); the default quits the Qt application.
    void setTerminationHandler(std::function<void()> handler) { m_terminate = std::move(handler); }

private:
    bool m_pluginMode = false;
    uint64_t m_owner = RVPluginOwnerLightroom;
    QStringList m_imagePaths;
    QString m_originalImageName;
    QString m_exportPresetsPath;
    QString m_presetPath;
    bool m_processAutomatically = false;
    QString m_lightroomExtrasResPath;
    QString m_presetName;
    QString m_presetID;
    bool m_storedEditLeftAsItWas = false;
    bool m_applied = false;
    bool m_cancelled = false;
    std::function<void()> m_terminate;
};
