/*
 * Specialises the base document: names its processor protocol, makes its own window and writes
 * package copies.
 */
#include "Application/Document/Model/RVCorDocument.h"

#include "Application/Document/Model/RVDocumentFactory.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"   // with the product protocols

std::type_index RVCorDocument::imageProcessorConcreteProtocol() const
{
    return typeid(RVCor18ImageProcessorProtocol);
}

void RVCorDocument::makeWindowControllers()
{
    // A repeated call adds no second window while one is still alive.
    if (!windowControllers().isEmpty())
        return;
    if (QWidget* window = RVDocumentFactory::shared().createMainDocumentController(*this))
        addWindowController(window);
}

RVDocumentPackageResult RVCorDocument::fileWrapperForCopy(const QString& packagePath)
{
    return writeToPackage(packagePath, true);
}
