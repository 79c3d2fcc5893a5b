#pragma once
// Settings a filter editor installs on the application state while its tuning mode runs.
class RVFilterSettingsProtocol {
public:
    virtual ~RVFilterSettingsProtocol() = default;
};
