#pragma once
// The document's validator: the UI rules' answer for a mark in a mode, narrowed by the document's
// state (history, zoom limits, masks, brush limits, panels). Holds the document weakly.
#include "Common/Controllers/RVContentProtocol.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"

class RVDocument;

class RVUIValidator : public RVUIValidatorProtocol, public RVContentProtocol {
public:
    // A dodge-and-burn layer: no mask commands and none of the commands that take a layer.
    static inline const QString kDodgeBurnLayerIdentifier = QStringLiteral("DodgeBurnAdjustmentLayer");

    std::uint64_t currentMode() const override;
    bool hiddenMarkForMode(std::int64_t mark, std::uint64_t mode) override;
    bool changeModeMarkForMode(std::int64_t mark, std::uint64_t mode) override;
    bool enabledMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object = {}) override;
    QString titleMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object = {}) override;
    QString keyEquivalentMarkForMode(std::int64_t mark, std::uint64_t mode) override;

    std::shared_ptr<RVMainModelProtocol> mainModel() const override { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override { m_mainModel = model; }

private:
    std::shared_ptr<RVDocument> document() const;
    bool documentAllows(RVDocument& document, std::int64_t mark, const QVariant& object) const;

    std::weak_ptr<RVMainModelProtocol> m_mainModel;
};
