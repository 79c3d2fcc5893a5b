#pragma once
// A group of looks: a folder of the look store.
#include <QString>

class RVPresetGroupProtocol {
public:
    virtual ~RVPresetGroupProtocol() = default;
    virtual QString identifier() const = 0;
    virtual QString name() const = 0;
    virtual bool editable() const = 0;
    virtual QString path() const = 0;
};
