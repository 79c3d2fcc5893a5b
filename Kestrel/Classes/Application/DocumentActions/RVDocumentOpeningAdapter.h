#pragma once
// Binds the document classes to the document controller's opening: each opened document is an
// RVDocument (the product class) behind RVOpenedDocumentProtocol, with a window of its own.
#include "Application/Protocols/RVDocumentOpeningFactory.h"

#include <memory>

class RVDocument;

class RVDocumentOpeningAdapter : public RVOpenedDocumentProtocol {
public:
    explicit RVDocumentOpeningAdapter(std::shared_ptr<RVDocument> document);
    ~RVDocumentOpeningAdapter() override;

    RVDocument& document() const { return *m_document; }
    // The document behind an opened one; null for documents of other kinds.
    static RVDocument* documentOf(RVOpenedDocumentProtocol& opened);
    // Fills the factory's document side: the product document and its window.
    static void install(RVDocumentOpeningFactory& factory);

    QString originalImagePath() const override;
    QUrl fileURL() const override;
    void setFileURL(const QUrl& url) override;
    void setURL(const QUrl& url, const QString& typeName) override;
    RVDocumentPackageResult readFromPath(const QString& packagePath, const QString& typeName) override;
    RVDocumentPackageResult readReEditFromPath(const QString& packagePath, const QString& typeName,
                                               const QString& imagePath) override;
    bool isProductDocument() const override;
    std::uint64_t currentMode() const override;
    void transitStartWithRelease(std::uint64_t mode) override;
    void setDisplayNameWhenUrlOfContents(const QUrl& url) override;
    bool isClosed() const override;

private:
    std::shared_ptr<RVDocument> m_document;
};
