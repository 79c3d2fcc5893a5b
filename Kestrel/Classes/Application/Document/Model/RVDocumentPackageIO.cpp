// The document written as, and read from, a saved-edit package.
#include "Application/Document/Model/RVDocument.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVDocumentPackageWriter.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"   // with the product protocols
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"

bool RVDocument::needSaveFullHistory() const
{
    return m_needSaveFullHistory.value_or(RVUserDefaults::standard().boolForKey(RVDocumentPackage::kSaveHistoryKey));
}

bool RVDocument::deleteOrigResources() const
{
    return m_deleteOrigResources.value_or(
        RVUserDefaults::standard().boolForKey(RVDocumentPackage::kDeleteOrigResourcesKey));
}

RVDocumentPackageResult RVDocument::writeToPackage(const QString& packagePath, bool forCopy)
{
    RVDocumentPackageContent content;
    content.historyManager = m_historyManager ? m_historyManager : historyManager();
    if (m_alternateHistoryManager && m_alternateHistoryManager != content.historyManager)
        content.historyManagerInUse = m_alternateHistoryManager;
    content.originalImagePath = m_originalImagePath;
    content.thumbnail = m_quickLookThumbnail.isNull() ? preview() : m_quickLookThumbnail;

    // From now on the document keeps its flags, whatever later happens to the defaults.
    m_needSaveFullHistory = needSaveFullHistory();
    m_deleteOrigResources = deleteOrigResources();
    RVDocumentPackageOptions options;
    options.saveHistory = *m_needSaveFullHistory;
    options.removeOriginalCachedTextures = *m_deleteOrigResources;
    options.forCopy = forCopy;
    options.zipped = RVDocumentPackageWriter::isWinCompatibleEnabled();
    // Brush strokes that became a layer mask change the current state, which is written again.
    if (auto processor = std::dynamic_pointer_cast<RVCor18ImageProcessorProtocol>(m_imageProcessor))
        options.resaveCurrentState = processor->migrateBrushStackToLayerMask();
    return RVDocumentPackageWriter::writePackage(packagePath, content, options);
}

RVDocumentPackageResult RVDocument::readFromPath(const QString& path, const QString& typeName,
                                                 const QString& replacementImagePath)
{
    RVDocumentPackageReadRequest request;
    request.typeName = typeName;
    request.replacementImagePath = replacementImagePath;
    request.historyManager = m_historyManager;
    request.makeHistoryManager = [this] { return newHistoryManager(); };
    RVDocumentPackageReadResult read = RVDocumentPackageReader::readFromPath(path, request);
    if (!read.preview.isNull())
        m_preview = read.preview;
    if (!read.ok()) {
        RV_LOG_ERROR(QStringLiteral("!readFromPath(%1): %2").arg(path, read.result.messageText));
        return read.result;
    }
    setHistoryManager(read.historyManager);
    m_historyLevelToApply = read.historyManager ? read.historyManager->currentLevelOfHistory() : kHistoryLevelNotFound;
    m_fileURL = replacementImagePath.isEmpty() ? QUrl::fromLocalFile(path) : QUrl();
    if (read.needSaveFullHistory)
        m_needSaveFullHistory = read.needSaveFullHistory;
    if (read.deleteOrigResources)
        m_deleteOrigResources = read.deleteOrigResources;
    m_originalImagePath = read.originalImagePath;
    setOriginalImageName(read.originalImageName);
    // Only a regular file is offered to the engine; otherwise it loads the package's cached copy.
    m_originalImageURL = read.originalImageURL;
    if (read.originalImageURL.isValid())
        setURL(read.originalImageURL);
    return read.result;
}
