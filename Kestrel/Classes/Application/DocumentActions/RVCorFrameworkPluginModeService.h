#pragma once
// Apply in plug-in mode: the edit goes back to the host that started the editor. The re-edit data
// is stored when the host asks for it; the full-size image is rendered in the colour space and
// depth of the host's file and written over that file in its own format (TIFF where the host
// expects TIFF), through the engine, which writes beside the file and renames over it. Only a
// written file tells the host the edit was applied; a failure is shown and the editor stays open
// with the edit, so the host never reads a failure as "unchanged".
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class RVDocument;
class QWidget;

class RVCorFrameworkPluginModeService {
public:
    struct Hooks {
        // `window` is the document's window (null without one); the alert belongs over it, never
        // over the progress sheet, which goes while the alert shows.
        std::function<void(QWidget* window, const QString& error)> showError;
        std::function<void()> terminate;
    };
    static Hooks standardHooks();

    // The host handed in a file for the result; without one (a launch without an image) Apply
    // cannot succeed, and its alert says what is left to do.
    static bool hasHostFile();

    // The Apply button: on success the application ends; on failure the error is shown and the
    // editor stays with the document and its edit.
    static void applyPluginWithDocument(const std::shared_ptr<RVDocument>& document, const Hooks& hooks = standardHooks());
    // `completion` gets the outcome and, on failure, what went wrong.
    static void applyPluginWithDocument(const std::shared_ptr<RVDocument>& document,
                                        std::function<void(bool applied, const QString& error)> completion);

    // The engine's format for the host file's extension ("tif", ".TIF", "jpg" ...): TIFF for an
    // unknown one, and always TIFF when the host asked for TIFF results.
    static QString pluginImageFormatForExtension(const QString& extension);
    // Engine colour-space code from the file's profile name: Adobe 2, sRGB 1, ProPhoto 3, P3 4, else 0.
    static std::int64_t colorSpaceFromOrigImageProperties(const QVariantMap& properties);
    // Bits per channel of the file; 16 when unknown.
    static int depthFromOrigImageProperties(const QVariantMap& properties);
};
