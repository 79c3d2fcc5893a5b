#pragma once
// What the application object answers about its launch: the launch mode and the application's name.
#include <QString>

#include <cstdint>

enum RVLaunchMode : uint64_t {
    RVLaunchModeStandalone = 0,
    RVLaunchModePlugin = 1,          // a host started the process with plug-in options
    RVLaunchModePhotosExtension = 2,
};

// Posted before the application quits at the system's request (the quit event); value equals the name.
extern const QString kRVApplicationWillTerminateNotification;

class RVSApplication {
public:
    // 0 before the application object exists; 2 once the extension said so; 1 when the command
    // line asked for plug-in mode; 0 otherwise.
    static uint64_t launchMode();
    // The entry point of the photo-library extension calls this before anything asks the launch mode.
    static void setRunningAsPhotosExtension(bool extension);
    // The application's display name.
    static QString nameString();
};
