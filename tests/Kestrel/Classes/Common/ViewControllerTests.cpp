#include "Common/Controllers/RVViewController.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// A document stand-in with its own application state identity.
struct Document : RVMainModelProtocol {
    // The address of this field is the identity; its value is not read.
    int appState = 0;
    bool hasAppState = true;
    const void* appStateSender() const override { return hasAppState ? &appState : nullptr; }
};

// Declares two records: one from the document, one from its application state.
class PanelController : public RVViewController {
public:
    QStringList received;
    // Runs when the controller binds and asks mainModel() each time, so the records carry the
    // current model's senders. With no model the list is empty.
    RVNotificationObserverList notificationObserversForMainModel() override
    {
        RVNotificationObserverList records;
        auto model = mainModel();
        if (!model)
            return records;
        records << RVNotificationObserver::instanceWithTarget(
            this, [this](const RVNotification& n) { received << n.name; }, QStringLiteral("DocDidLoad"),
            model->notificationSender());
        records << RVNotificationObserver::instanceWithTarget(
            this, [this](const RVNotification& n) { received << n.name; }, QStringLiteral("ModeDidChange"),
            model->appStateSender());
        // Base class records are appended; in these tests they add none, as the count stays at 2.
        return records + RVViewController::notificationObserversForMainModel();
    }
};

void post(const QString& name, const void* sender)
{
    RVNotificationCenter::defaultCenter().post(name, sender);
}

TEST(ViewController, RebindingMovesRegistrationsToTheNewModel)
{
    auto first = std::make_shared<Document>();
    auto second = std::make_shared<Document>();
    PanelController controller;

    controller.setMainModel(first);
    EXPECT_EQ(controller.registrationCount(), 2);
    controller.setMainModel(first);     // the same model registers nothing again
    EXPECT_EQ(controller.registrationCount(), 2);

    controller.setMainModel(second);
    post(QStringLiteral("DocDidLoad"), first.get());
    post(QStringLiteral("ModeDidChange"), &first->appState);
    EXPECT_TRUE(controller.received.isEmpty());
    post(QStringLiteral("DocDidLoad"), second.get());
    post(QStringLiteral("ModeDidChange"), &second->appState);
    EXPECT_EQ(controller.received, (QStringList{"DocDidLoad", "ModeDidChange"}));
}

TEST(ViewController, ANullModelRemovesEveryRegistration)
{
    auto document = std::make_shared<Document>();
    PanelController controller;
    // Taken after the controller exists, so the difference below is what binding adds: 2 records
    // plus 1 for the processor change, which registrationCount() does not include.
    const int before = RVNotificationCenter::defaultCenter().observerCount();
    controller.setMainModel(document);
    EXPECT_EQ(RVNotificationCenter::defaultCenter().observerCount(), before + 3) << "two records and the processor change";
    controller.setMainModel(nullptr);
    EXPECT_EQ(controller.registrationCount(), 0);
    EXPECT_EQ(RVNotificationCenter::defaultCenter().observerCount(), before);
    post(QStringLiteral("DocDidLoad"), document.get());
    EXPECT_TRUE(controller.received.isEmpty());
}

TEST(ViewController, ARecordWithoutASenderHearsEverySender)
{
    auto document = std::make_shared<Document>();
    // A null state sender turns the mode record into one that matches any sender, so the post from
    // an unrelated int arrives.
    document->hasAppState = false;
    PanelController controller;
    controller.setMainModel(document);
    int other = 0;
    post(QStringLiteral("ModeDidChange"), &other);
    EXPECT_EQ(controller.received, QStringList{"ModeDidChange"});
}

TEST(ViewController, NeitherKeepsTheModelAliveNorOutlivesIt)
{
    auto document = std::make_shared<Document>();
    std::weak_ptr<Document> watch = document;
    // Taken before the controller exists, so that the final comparison also covers its destructor.
    const int before = RVNotificationCenter::defaultCenter().observerCount();
    {
        PanelController controller;
        controller.setMainModel(document);
        // Drops the last strong reference; the expired watch proves that the controller holds
        // none.
        document.reset();
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(controller.mainModel(), nullptr);
        // Binding to none after the model went away still clears what it had registered.
        controller.setMainModel(nullptr);
        EXPECT_EQ(controller.registrationCount(), 0);
        // The model is a temporary that dies with this statement, so the destructor has to remove
        // registrations whose model is already gone.
        controller.setMainModel(std::make_shared<Document>());
    }
    EXPECT_EQ(RVNotificationCenter::defaultCenter().observerCount(), before);
}

} // namespace

namespace {

// A document whose image processor can be replaced.
struct ProcessorDocument : RVMainModelProtocol {
    // Two distinct addresses stand for the old and the new processor; current picks the one
    // reported.
    int processors[2] = {0, 0};
    int current = 0;
    const void* imageProcessorSender() const override { return &processors[current]; }
};

class ProcessorFollower : public RVViewController {
public:
    QStringList received;
    int processorChanges = 0;
    RVNotificationObserverList notificationObserversForMainModel() override
    {
        RVNotificationObserverList records;
        if (auto model = mainModel())
            records << RVNotificationObserver::instanceWithTarget(
                this, [this](const RVNotification& n) { received << n.name; }, QStringLiteral("LayersDidChange"),
                model->imageProcessorSender());
        return records;
    }
    void imageProcessorDidChange() override { ++processorChanges; }
};

TEST(ViewController, ANewImageProcessorRebindsTheRecordsAndTellsTheController)
{
    auto document = std::make_shared<ProcessorDocument>();
    ProcessorFollower controller;
    controller.setMainModel(document);
    // Saved before the switch, since imageProcessorSender() answers with the new address
    // afterwards.
    const void* old = document->imageProcessorSender();

    document->current = 1;
    // Changing current tells nobody; this post makes the controller rebuild its records. The new
    // record replaces the one for the old processor, so the count is 1 and not 2.
    post(RVMainModelProtocol::imageProcessorDidChangeNotification(), document.get());
    EXPECT_EQ(controller.processorChanges, 1);
    EXPECT_EQ(controller.registrationCount(), 1);
    post(QStringLiteral("LayersDidChange"), old);
    EXPECT_TRUE(controller.received.isEmpty()) << "the old processor is no longer heard";
    post(QStringLiteral("LayersDidChange"), document->imageProcessorSender());
    EXPECT_EQ(controller.received, QStringList{"LayersDidChange"});

    // Another model's change, and any change once unbound, does nothing.
    ProcessorDocument other;
    post(RVMainModelProtocol::imageProcessorDidChangeNotification(), &other);
    controller.setMainModel(nullptr);
    post(RVMainModelProtocol::imageProcessorDidChangeNotification(), document.get());
    EXPECT_EQ(controller.processorChanges, 1);
}

} // namespace
