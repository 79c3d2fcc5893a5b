/*
 * Creates the concrete engine objects behind the protocol types that the injector's templates
 * return.
 */
#include "RVCore/RVCoreInjectorService.h"

#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVImage.h"
#include "RVCore/RVImageProcessor.h"

#include <QImage>

std::shared_ptr<RVProject18ImageProcessorProtocol> RVCoreInjectorService::makeProcessor()
{
    return RVImageProcessor::make();
}

RVHistoryManagerPtr RVCoreInjectorService::makeHistoryManager()
{
    return std::make_shared<RVHistoryManager>();
}

RVImagePtr RVCoreInjectorService::makeImage(const QVariantMap& params)
{
    // A missing key or a value of another type yields a null QImage here.
    return RVImage::make(params.value(QStringLiteral("NSImageKey")).value<QImage>());
}
