/*
 * Builds a complete document for each test, with the real reaction and validator classes put in
 * through the document factory and the image work answered by a scripted double. A test sets its
 * rules, sends marks through reaction(), runs the scheduler's queue where work is deferred, and
 * reads the outcome from state or from a PostCounter. Rules, factory, clock and progress are
 * shared by the whole process, so the destructor resets them for the next test.
 */
#pragma once
// A document over the scripted processor with the real validator and reaction, a window, the
// manual clock and UI rules the test chooses (the bundle's come back afterwards).
#include "Application/Document/Model/RVCorDocument.h"
#include "Application/Document/Model/RVDocumentFactory.h"
#include "Application/Commands/RVUIReaction.h"
#include "Application/Commands/RVUIValidator.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUserInterfaceService.h"

#include "RVCoreFakes.h"
#include "TestPaths.h"

#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace rvtest {

// {identifier: {mode name: {flag: true}}}
inline QVariantMap rule(const QString& identifier, const QString& mode, const QString& flag)
{
    return {{identifier, QVariantMap{{mode, QVariantMap{{flag, true}}}}}};
}

class CommandTest : public testing::Test {
protected:
    // Members are set up in the order of their declaration, so home, window and processor exist
    // before the current rules are read into m_savedRules.
    CommandTest() : m_savedRules(RVUserInterfaceService::sharedInstance().rules())
    {
        RVScheduler::main().setManualClock(true);
        auto& factory = RVDocumentFactory::shared();
        // Both makers go in before newInstance() below, so that the new document is built with
        // them.
        factory.makeReaction = [](RVDocument& document) {
            auto reaction = std::make_shared<RVUIReaction>();
            reaction->setMainModel(document.shared_from_this());
            return reaction;
        };
        factory.makeValidator = [](RVDocument& document) {
            auto validator = std::make_shared<RVUIValidator>();
            validator->setMainModel(document.shared_from_this());
            return validator;
        };
        document = RVCorDocument::newInstance();
        document->setImageProcessor(processor);
        state = document->appStateService();
        state->setCurrentWindow(&window);
        state->forceTransit(RVModeHand);
        ON_CALL(*processor, canvasSize()).WillByDefault(testing::Return(QSizeF(200, 150)));
        setRules({});
    }
    ~CommandTest() override
    {
        // Queued work runs first, while the document, window and state it may refer to still
        // exist; members are destroyed only after this body.
        RVScheduler::main().runUntilIdle();
        RVProgress::resetForTesting();
        RVDocumentFactory::reset();
        RVScheduler::main().setManualClock(false);
        RVUserInterfaceService::sharedInstance().setRules(m_savedRules);
    }

    void setRules(const QVariantMap& rules) { RVUserInterfaceService::sharedInstance().setRules(rules); }
    // The unchecked cast holds because makeReaction in the constructor makes exactly this class.
    RVUIReaction& reaction() { return static_cast<RVUIReaction&>(*document->reaction()); }
    RVUIValidatorProtocol& validator() { return *document->validator(); }

    ScopedHome home;
    QWidget window;
    std::shared_ptr<ScriptedImageProcessor> processor = std::make_shared<ScriptedImageProcessor>();
    std::shared_ptr<RVCorDocument> document;
    std::shared_ptr<RVAppStateService> state;

private:
    QVariantMap m_savedRules;
};

// Counts the posts of one notification and keeps the last user info.
class PostCounter {
public:
    // The callback captures this, so a counter must stay where it was built and not be copied or
    // moved.
    explicit PostCounter(const QString& name)
        : m_registration(RVNotificationCenter::defaultCenter().observe(name, nullptr, [this](const RVNotification& n) {
              ++count;
              userInfo = n.userInfo;
              sender = n.sender;
          }))
    {
    }
    int count = 0;
    QVariantMap userInfo;
    const void* sender = nullptr;

private:
    // Declared last, so the fields the callback writes are ready before it is registered and
    // outlive the registration.
    RVObserverRegistration m_registration;
};

} // namespace rvtest
