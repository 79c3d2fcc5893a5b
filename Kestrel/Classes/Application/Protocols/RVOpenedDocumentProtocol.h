#pragma once
// What the document controller needs of a document it opens and keeps: its identity, the URL or
// package it is filled from, and the title that follows the URL. The document classes implement
// it through RVDocumentOpeningAdapter; tests through fakes.
#include "Application/Protocols/RVDocumentPackageResult.h"

#include <QString>
#include <QUrl>

#include <cstdint>

class RVOpenedDocumentProtocol {
public:
    virtual ~RVOpenedDocumentProtocol() = default;
    // Empty while the window is still on the open-image or onboarding screen.
    virtual QString originalImagePath() const = 0;
    // The saved package it was read from; empty for an image opened directly.
    virtual QUrl fileURL() const = 0;
    // The package the document is saved to in place (a zipped package read from an unzipped copy).
    virtual void setFileURL(const QUrl& url) = 0;
    virtual void setURL(const QUrl& url, const QString& typeName) = 0;
    virtual RVDocumentPackageResult readFromPath(const QString& packagePath, const QString& typeName) = 0;
    // A host's re-edit: the stored edit over the host's current pixels at `imagePath`.
    virtual RVDocumentPackageResult readReEditFromPath(const QString& packagePath, const QString& typeName,
                                                       const QString& imagePath) = 0;
    // Exactly the product document class (others keep the system's window placement).
    virtual bool isProductDocument() const = 0;
    virtual std::uint64_t currentMode() const = 0;
    // Starts the transition to a mode and lets its hold go.
    virtual void transitStartWithRelease(std::uint64_t mode) = 0;
    virtual void setDisplayNameWhenUrlOfContents(const QUrl& url) = 0;
    // A closed document is forgotten by the controller at its next opening.
    virtual bool isClosed() const = 0;
};
