#pragma once
// A look in the look store.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QVariantMap>

class RVPresetModelProtocol {
public:
    virtual ~RVPresetModelProtocol() = default;
    virtual QString uuid() const = 0;
    virtual QString name() const = 0;
    virtual QString groupIdentifier() const = 0;
    virtual QString path() const = 0;                // the look file
    virtual double amount() const = 0;
    virtual void setAmount(double amount) = 0;
    virtual bool isFavorite() const = 0;
    virtual bool isInContainersGroup() const = 0;     // stored in the user's container
    virtual QVariantList layersInfo() const = 0;      // the "AdjustmentLayers" entries
    virtual QVariantMap serialize() const = 0;        // the look dictionary
    virtual bool isAssociatedWithUUID(const QString& uuid) const = 0;
};

#include "RVCore/Protocols/RVPresetGroupProtocol.h"
