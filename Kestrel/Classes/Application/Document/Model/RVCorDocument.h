#pragma once
// The document class the application instantiates: it asks for the product processor and gives
// every document a window controller (and so a window or tab) of its own.
#include "Application/Document/Model/RVDocument.h"

class RVCorDocument : public RVDocument, public RVCorMainModelProtocol {
public:
    static std::shared_ptr<RVCorDocument> newInstance() { return std::make_shared<RVCorDocument>(); }

    std::type_index imageProcessorConcreteProtocol() const override;
    void makeWindowControllers() override;
    RVDocumentPackageResult fileWrapperForCopy(const QString& packagePath) override;
};
