#pragma once
// The product document: a main model that can also be written as a copy (no history steps, no
// cached resources, no cached original).
#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVDocumentPackageResult.h"

class RVCorMainModelProtocol : public virtual RVDocumentProtocol {
public:
    virtual RVDocumentPackageResult fileWrapperForCopy(const QString& packagePath) = 0;
};
