#pragma once
// A launch hook of the e-mail sign-up window; it does nothing at launch.
class RVEmailCollectorWindow {
public:
    static void handleApplicationLaunch() {}
};
