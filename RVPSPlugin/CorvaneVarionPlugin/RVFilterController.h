#pragma once
// The round trip with the editor: the document image goes to a TIFF in a private folder, the host's
// EXIF block is merged in, a new instance of the editor edits it in plug-in mode, and the wait ends
// when the editor ends, when it cannot be started, or when the host cancels. A file that still
// equals its unchanged copy means the user cancelled. Both TIFFs and the folder are removed.
#include "RVPSPlugin/Common/RVPSExchangeImage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct RVFilterRequest {
    RVPSExchangeImage image;
    std::string presetPath;
    bool shouldDisplayDialog = true;
    std::optional<std::string> originalImageName;
    std::vector<uint8_t> exifData;
    std::string hostProcessName;          // "Elements" in it: the Elements owner
    std::function<bool()> hostCancelled;  // polled while the editor runs
};

enum class RVFilterOutcome { Edited, Unchanged, Cancelled, Failed };

class RVFilterController {
public:
    static constexpr const char* kAppName = "CORVANE Varion";

    // The edited image, or none (outcome says why).
    std::optional<RVPSExchangeImage> newFilteredImage(const RVFilterRequest& request, RVFilterOutcome* outcome = nullptr);

    // The editor's command line after the executable (the image path first, "-RVPluginMode" last).
    static std::vector<std::string> editorArguments(const std::string& imagePath, const RVFilterRequest& request);
    static const char* pluginOwnerArg(const std::string& hostProcessName);
    // $CORVANE_VARION_EDITOR, else "CorvaneVarion" in the folder above this plug-in's library.
    static std::string editorPath();
    // Merges the block into the file's metadata without its thumbnail, orientation and sample range.
    static bool addExifFromData(const std::vector<uint8_t>& exif, const std::string& path);
    // What the wait window would show.
    std::string infoText() const { return m_infoText; }

private:
    std::string m_infoText;
};
