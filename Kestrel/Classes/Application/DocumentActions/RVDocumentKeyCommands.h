#pragma once
// Enter, Esc, Backspace, Done and Reset of a document window: what each means depends on the
// current mode. The table is written against RVKeyCommandTarget; RVDocumentKeyTarget binds it to a
// document, tests to a recorder.
#include "Service/Services/RVUIConst.h"

#include <QString>

#include <cstdint>
#include <memory>

class RVDocument;

class RVKeyCommandTarget {
public:
    virtual ~RVKeyCommandTarget() = default;
    virtual std::uint64_t currentMode() const = 0;
    // The newest of the navigation modes (hand, brush, masks and the tools).
    virtual std::uint64_t navigationMode() const = 0;
    virtual void reactionMark(std::int64_t mark) = 0;
    virtual void applyOrCancel(bool apply) = 0;
    virtual void transitRevert() = 0;
    virtual void transitStartWithRelease(std::uint64_t mode) = 0;
    // Posted with the application state as sender, or the document when `fromDocument`.
    virtual void post(const QString& notification, bool fromDocument = false) = 0;
    virtual bool activeLayerIsInitialLayer() const = 0;
    virtual bool canEditActiveLayer() const = 0;
    // Resets the filter being tuned (bi-colour, dodge and burn, adjustable gradient).
    virtual void resetTunedFilter() = 0;
    virtual void resetLensOrTransform() = 0;
};

enum class RVKeyCommand { Enter, Esc, Backspace, Done, Reset };

namespace RVDocumentKeyCommands {

inline constexpr std::int64_t kBrushApplyMark = RVUIIdBrushApply;
inline constexpr std::int64_t kCancelHDRMark = RVUIIdCancelHDR;
inline const QString kResetToInitialMaskNotification = QStringLiteral("kRVResetToInitialMaskNotification");
inline const QString kCropResetNotification = QStringLiteral("kRVCropResetNotification");
inline const QString kCreateHDRNotification = QStringLiteral("kRVCreateHDRNotification");

// The keys reach it as the hot-key marks of Enter, Esc and Backspace (the document's reactions).
void run(RVKeyCommand command, RVKeyCommandTarget& target);

} // namespace RVDocumentKeyCommands

// The key commands' target for a real document.
class RVDocumentKeyTarget : public RVKeyCommandTarget {
public:
    explicit RVDocumentKeyTarget(RVDocument& document) : m_document(document) {}
    std::uint64_t currentMode() const override;
    std::uint64_t navigationMode() const override;
    void reactionMark(std::int64_t mark) override;
    void applyOrCancel(bool apply) override;
    void transitRevert() override;
    void transitStartWithRelease(std::uint64_t mode) override;
    void post(const QString& notification, bool fromDocument) override;
    bool activeLayerIsInitialLayer() const override;
    bool canEditActiveLayer() const override;
    void resetTunedFilter() override;
    void resetLensOrTransform() override;

private:
    RVDocument& m_document;
};
