/*
 * Asks the processor at each call; without one the answer is no.
 */
#include "RVLcpModel.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

bool RVLcpModel::lcpAvailable() const
{
    return m_processor && m_processor->loadedImageState().value(QStringLiteral("lcpAvailable")).toBool();
}
