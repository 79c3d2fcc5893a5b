/*
 * Gives the reaction tests their shared parts: the recording reaction, a maker of mock layers and
 * the base class ReactionTest. Its constructor takes over process-wide state, the scheduler's
 * clock and the document factory, before it makes the document, and its destructor puts that state
 * back. Work started by a test is finished by running the scheduler until it is idle, which
 * perform and progressShowing do before they return.
 */
#pragma once
// A document over the scripted processor, with a window, the manual clock and a reaction that
// writes down the marks the document sends it.
#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Application/Document/Model/RVCorDocument.h"
#include "Application/Document/Model/RVDocumentFactory.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVInjectableProtocols.h"
#include "Service/Services/RVAppStateService.h"

#include "RVCoreFakes.h"
#include "TestPaths.h"

#include "RVFoundation/RVScheduler.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace rvtest {

class RecordingReaction : public RVUIReactionProtocol {
public:
    std::uint64_t currentMode() const override { return 0; }
    // Claims the mark as handled. The calls below answer false, so identifiers, effects and
    // parameter resets are neither recorded nor taken.
    bool reactionMarkForMode(std::int64_t mark, std::uint64_t, bool, const QVariant&) override
    {
        marks << mark;
        return true;
    }
    bool reactionIdentifierForMode(const QString&, std::uint64_t, bool, const QVariant&) override { return false; }
    bool reactionEffectIdentifier(const QString&, const QString&, double) override { return false; }
    bool reactionResetParameter(const QString&, const QString&) override { return false; }
    QList<std::int64_t> marks;
};

using Layer = testing::NiceMock<MockLayer>;
using Mask = testing::NiceMock<MockMask>;

// A mock layer with a mask whose applyMask answers at once.
inline std::shared_ptr<Layer> makeLayer(const std::shared_ptr<Mask>& mask = std::make_shared<Mask>())
{
    auto layer = std::make_shared<Layer>();
    ON_CALL(*layer, mask()).WillByDefault(testing::Return(mask));
    // Without this default the mock would drop the callback, and code that waits for the mask to
    // be applied would never go on.
    ON_CALL(*layer, applyMask(testing::_, testing::_))
        .WillByDefault([](RVMaskBufferPtr, std::function<void()> done) {
            if (done)
                done();
        });
    return layer;
}

class ReactionTest : public testing::Test {
protected:
    ReactionTest()
    {
        RVScheduler::main().setManualClock(true);
        // Installed before the document is made, so that the document gets the reaction whose
        // marks the tests can read.
        RVDocumentFactory::shared().makeReaction = [this](RVDocument&) { return reaction; };
        document = RVCorDocument::newInstance();
        document->setImageProcessor(processor);
        document->appState()->setCurrentWindow(&window);
    }
    ~ReactionTest() override
    {
        // Must come first: queued work may still use the document and the window, and these
        // members are destroyed only after this body.
        RVScheduler::main().runUntilIdle();
        RVProgress::resetForTesting();
        // Drops the makeReaction lambda, which holds a pointer to this fixture and must not
        // outlive it.
        RVDocumentFactory::reset();
        RVScheduler::main().setManualClock(false);
    }

    // Returns whether the mark was taken. Queued work has run by then, so a caller can check the
    // effects at once.
    bool perform(std::int64_t mark, const QVariant& object = {})
    {
        const bool handled = RVDocumentReactions::perform(*document, mark, object);
        RVScheduler::main().runUntilIdle();
        return handled;
    }
    bool progressShowing()
    {
        RVScheduler::main().runUntilIdle();
        return RVProgress::isProgressActive(&window);
    }

    ScopedHome home;
    // Members are destroyed in reverse order, so the fixture lets go of the document before the
    // window whose plain address was given to it.
    QWidget window;
    std::shared_ptr<RecordingReaction> reaction = std::make_shared<RecordingReaction>();
    std::shared_ptr<ScriptedImageProcessor> processor = std::make_shared<ScriptedImageProcessor>();
    std::shared_ptr<RVCorDocument> document;
};

} // namespace rvtest
