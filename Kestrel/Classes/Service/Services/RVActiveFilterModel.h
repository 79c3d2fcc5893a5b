#pragma once
// The filter tuned in the bi-colour and adjustable-gradient modes; compared by identity.
class RVActiveFilterModel {
public:
    virtual ~RVActiveFilterModel() = default;
};
