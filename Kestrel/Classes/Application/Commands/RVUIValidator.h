#pragma once
// The document's validator: the UI rules' answer for a mark in a mode, narrowed by the rules of
// the mark's row in the command table (history, zoom limits, masks, brush limits, panels); a mark
// without a rule of its own is enabled unless its object is a dodge-and-burn layer. Holds the
// document weakly.
#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Common/Controllers/RVContentProtocol.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"

class RVDocument;

class RVUIValidator : public RVUIValidatorProtocol, public RVContentProtocol {
public:
    static inline const QString kDodgeBurnLayerIdentifier = RVDocumentReactions::kDodgeBurnLayerIdentifier;

    std::uint64_t currentMode() const override;
    bool hiddenMarkForMode(std::int64_t mark, std::uint64_t mode) override;
    bool changeModeMarkForMode(std::int64_t mark, std::uint64_t mode) override;
    bool enabledMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object = {}) override;
    std::optional<bool> checkedMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object = {}) override;
    QString titleMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object = {}) override;
    QString keyEquivalentMarkForMode(std::int64_t mark, std::uint64_t mode) override;

    std::shared_ptr<RVMainModelProtocol> mainModel() const override { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override { m_mainModel = model; }

private:
    std::shared_ptr<RVDocument> document() const;

    std::weak_ptr<RVMainModelProtocol> m_mainModel;
};
