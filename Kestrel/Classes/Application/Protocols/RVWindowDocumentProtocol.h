#pragma once
// The document as its window sees it: its application state, what it holds, its commands and the
// key policy of its command layer. The document adopts it; tests give a small stand-in.
#include "Common/Controllers/RVMainModelProtocol.h"
#include "RVServices/RVUnicodeService.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include <QString>
#include <QVariant>

class QKeyEvent;

#include <cstdint>
#include <memory>

class RVWindowDocumentProtocol : public virtual RVMainModelProtocol {
public:
    virtual std::shared_ptr<RVAppStateProtocol> applicationState() const = 0;
    const void* appStateSender() const override { return applicationState().get(); }

    // Whether a new window offers the onboarding screen (yes for the editor's documents).
    virtual bool isShowUserOboarding() const { return true; }
    virtual QString originalImagePath() const = 0;
    virtual bool hasImageProcessor() const = 0;
    virtual bool isDocumentEdited() const = 0;
    // Asked before the window closes (unsaved changes may keep it open).
    virtual bool windowShouldClose() { return true; }
    // The sender of the history notifications; null while the document has no history manager.
    virtual const void* historyManagerSender() const { return nullptr; }

    // The mask display: whether the brush settings want the mask shown (their notifications come
    // from brushSettingsSender), and the image processor's mask display.
    virtual bool brushSettingsShowMask() const { return false; }
    virtual void setProcessorShowMask(bool show) { (void)show; }

    // The command layer: validation and execution of command marks.
    virtual bool hiddenMark(std::int64_t mark) { (void)mark; return false; }
    virtual void reactionMark(std::int64_t mark) { (void)mark; }
    // A command with what it acts on (a view and a point, a layer...).
    virtual void reactionMarkWithObject(std::int64_t mark, const QVariant& object) { (void)object; reactionMark(mark); }

    // Key policy: keys that keep image full screen, keys the command layer runs itself (Tab), and
    // the command mark of the Escape key with its modifiers (-1 or 0: none).
    virtual bool imageFullScreenAllowsKey(RVUnicodeValues key) { (void)key; return false; }
    virtual bool executeKey(RVUnicodeValues key) { (void)key; return false; }
    virtual std::int64_t markForKey(RVUnicodeValues key) { (void)key; return 0; }
    // The command layer's key handling (menu key equivalents, hot keys, key rules); true when it
    // took the key.
    virtual bool performKeyCommand(const QKeyEvent& event) { (void)event; return false; }
};

inline std::shared_ptr<RVWindowDocumentProtocol> RVWindowDocument(const std::shared_ptr<RVMainModelProtocol>& model)
{
    return std::dynamic_pointer_cast<RVWindowDocumentProtocol>(model);
}
