#pragma once
// Whether this machine can make the 3.2 core-profile context the OpenGL preview layer needs.
class RVOpenGLSupport {
public:
    // Tried once per process (a context on an offscreen surface), then remembered.
    static bool canCreateCoreProfileContext();
};
