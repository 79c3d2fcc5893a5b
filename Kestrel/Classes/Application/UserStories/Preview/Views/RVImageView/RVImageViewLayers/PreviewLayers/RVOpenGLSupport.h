#pragma once
// Whether this machine can make the 3.2 core-profile context the OpenGL preview layer needs.
class RVOpenGLSupport {
public:
    // Tried once per process (a context on an offscreen surface), then remembered.
    static bool canCreateCoreProfileContext();
    // Starts the slow part of that try (loading the driver, making a context) on a thread of its
    // own, so that the first canvas does not wait for it on the main thread. Main thread, once
    // the application is made; a later canCreateCoreProfileContext waits for it.
    static void prepareInBackground();
    // Waits for that try, if one runs: it uses the application, so it ends before the application.
    static void finishBackground();
};
