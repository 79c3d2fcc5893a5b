/*
 * Lets tests run the window classes without the application: some public fields steer the answers,
 * others show afterwards what was asked. Mode changes still go through a genuine
 * RVAppStateService, so transitions and their holds behave as they do in use. ScopedEnvironment
 * makes the recording environment the shared one and must exist before the tested code asks for
 * it.
 */
#pragma once
// A stand-in document around a real application state, and an environment that records what the
// window classes ask of the document controller.
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Support/RVWindowEnvironment.h"

#include "Service/Services/RVAppStateService.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace rvtest {

// Tests derive from it to override further hooks, such as the senders of brush and history
// notifications.
class FakeDocument : public RVWindowDocumentProtocol {
public:
    FakeDocument() : state(std::make_shared<RVAppStateService>()) {}
    std::shared_ptr<RVAppStateProtocol> applicationState() const override { return state; }
    QString originalImagePath() const override { return imagePath; }
    bool hasImageProcessor() const override { return processor; }
    bool isDocumentEdited() const override { return edited; }
    bool hiddenMark(std::int64_t mark) override { return hiddenMarks.contains(mark); }
    void reactionMark(std::int64_t mark) override { reactions.push_back(mark); }
    // With the default of 0, a key passes only if its character is 0.
    bool imageFullScreenAllowsKey(RVUnicodeValues key) override { return key.character == allowedFullScreenKey; }
    // Logged before answering, so a refused key is recorded too.
    bool executeKey(RVUnicodeValues key) override { executedKeys.push_back(key.character); return executeHandles; }
    std::int64_t markForKey(RVUnicodeValues) override { return escapeMark; }

    std::shared_ptr<RVAppStateService> state;
    QString imagePath;
    bool processor = false;
    bool edited = false;
    QList<std::int64_t> hiddenMarks;
    std::vector<std::int64_t> reactions;
    std::vector<std::uint16_t> executedKeys;
    bool executeHandles = true;
    std::uint16_t allowedFullScreenKey = 0;
    std::int64_t escapeMark = 0;
};

class RecordingEnvironment : public RVWindowEnvironment {
public:
    std::uint64_t launchMode() const override { return mode; }
    void openDocument() override { ++openPanels; }
    // The hold is taken by value, so this call owns it. Whether it is held is noted before the
    // move, as the moved-from object could no longer tell. With keepHolds off, the hold ends with
    // the parameter.
    void openFiles(const QStringList& paths, RVTransitHold hold) override
    {
        openedPaths.push_back(paths);
        heldHandOver = hold.isHeld();
        if (keepHolds)
            holds.push_back(std::move(hold));
    }
    void showBatchProcessing() override { ++batchWindows; }
    // The callback is left unnamed and is not called; a failed link shows in the return value
    // alone.
    bool openLink(const QString& address, std::function<void()>) override
    {
        links << address;
        return linksOpen;
    }
    bool isOpenByDrag() const override { return openByDrag; }
    int documentCount() const override { return documents; }
    std::shared_ptr<RVOnboardingViewControllerProtocol> onboardingClass() override { return onboarding; }

    std::uint64_t mode = 0;
    int openPanels = 0;
    int batchWindows = 0;
    QStringList links;
    bool linksOpen = true;
    bool openByDrag = false;
    int documents = 1;
    bool keepHolds = true;
    bool heldHandOver = false;
    std::vector<QStringList> openedPaths;
    // Clearing this lets go of the stored holds, which allows their transitions to finish.
    std::vector<RVTransitHold> holds;
    std::shared_ptr<RVOnboardingViewControllerProtocol> onboarding;
};

// Installs a recording environment for the lifetime of the object.
struct ScopedEnvironment {
    ScopedEnvironment() : environment(std::make_shared<RecordingEnvironment>()) { RVWindowEnvironment::setShared(environment); }
    // Resets to null instead of restoring an earlier environment, so two of these must not be
    // nested.
    ~ScopedEnvironment() { RVWindowEnvironment::setShared(nullptr); }
    RecordingEnvironment* operator->() const { return environment.get(); }
    std::shared_ptr<RecordingEnvironment> environment;
};

} // namespace rvtest
