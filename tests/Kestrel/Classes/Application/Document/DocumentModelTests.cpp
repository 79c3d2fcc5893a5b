/*
 * Checks the state a document keeps apart from loading: its history managers, processor, preview,
 * last saved folder and image name. Several tests wrap one setter call in postsFrom and compare
 * the notifications it sends, including none when the value stays the same. Others give the
 * document mock history managers with fixed levels and derive the expected answers from those. The
 * last saved folder passes through the shared user defaults, so its test clears the value again.
 */
#include "DocumentTestSupport.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/RVImage.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QImage>

namespace {

using DocumentModel = DocumentTest;

// Returns the names of everything the sender posts while action runs, in order. The empty name
// matches all notifications. Only posts made before action returns are seen, so one that is queued
// for later would be missed.
QStringList postsFrom(const void* sender, const std::function<void()>& action)
{
    QStringList names;
    auto observer = RVNotificationCenter::defaultCenter().observe(QString(), sender, [&](const RVNotification& n) {
        names << n.name;
    });
    action();
    return names;
}

// Reading ownHistoryManager must not create a manager, while historyManager makes one when there
// is no alternate. The order of the checks matters, because the last one creates the document's
// own.
TEST_F(DocumentModel, AlternateHistoryManagerStandsInWithoutMakingTheDocumentsOwn)
{
    auto doc = RVCorDocument::newInstance();
    auto alternate = RVCoreInjectorService::makeHistoryManager();
    EXPECT_EQ(postsFrom(doc->notificationSender(), [&] { doc->setAlternateHistoryManager(alternate); }),
              QStringList{kRVMainModelDidChangeHistoryManagerNotification});
    EXPECT_EQ(doc->historyManager(), alternate);
    EXPECT_FALSE(doc->ownHistoryManager());
    EXPECT_FALSE(doc->hasChanges()) << "no own history manager, no changes";

    doc->setAlternateHistoryManager(nullptr);
    EXPECT_EQ(doc->historyManager(), history) << "made on first use once the alternate is gone";
}

// The own manager is at level 3 with 3 saved, so nothing has changed; the alternate is at 2 with 0
// saved, so it has changes. The answer must switch as soon as the alternate is set.
TEST_F(DocumentModel, HasChangesFollowsTheSavedLevelOfTheManagerInUse)
{
    auto doc = RVCorDocument::newInstance();
    auto own = std::make_shared<::testing::NiceMock<rvtest::MockHistoryManager>>();
    auto alternate = std::make_shared<::testing::NiceMock<rvtest::MockHistoryManager>>();
    ON_CALL(*own, currentLevelOfHistory()).WillByDefault(::testing::Return(3));
    ON_CALL(*own, lastSavedLevel()).WillByDefault(::testing::Return(3));
    ON_CALL(*alternate, currentLevelOfHistory()).WillByDefault(::testing::Return(2));
    ON_CALL(*alternate, lastSavedLevel()).WillByDefault(::testing::Return(0));
    doc->setHistoryManager(own);
    EXPECT_FALSE(doc->hasChanges());
    doc->setAlternateHistoryManager(alternate);
    EXPECT_TRUE(doc->hasChanges());
    // Resetting stores the current level, 2, as the saved one on the alternate. The expectation
    // has to be set before the call.
    EXPECT_CALL(*alternate, setLastSavedLevel(2));
    doc->resetChanges();
}

// The saved level is 0 throughout, so a current level of 0 closes without a question and 2 counts
// as unsaved. In mode 0 the user's answer decides; in mode 1 the window closes unasked.
TEST_F(DocumentModel, UnsavedChangesAreConfirmedBeforeTheWindowClosesOutsidePluginMode)
{
    struct Case {
        std::int64_t current;
        std::uint64_t mode;
        bool answer;
        int asked;
        bool closes;
    };
    // The mode 1 case scripts the answer false, so its window can only close because the question
    // was skipped.
    for (const Case c : {Case{0, 0, false, 0, true}, Case{2, 0, false, 1, false}, Case{2, 0, true, 1, true},
                         Case{2, 1, false, 0, true}}) {
        auto doc = RVCorDocument::newInstance();
        auto own = std::make_shared<::testing::NiceMock<rvtest::MockHistoryManager>>();
        ON_CALL(*own, currentLevelOfHistory()).WillByDefault(::testing::Return(c.current));
        ON_CALL(*own, lastSavedLevel()).WillByDefault(::testing::Return(0));
        doc->setHistoryManager(own);
        launchMode = c.mode;
        int asked = 0;
        // Installed anew in each pass because it refers to that pass's local counter and case.
        RVDocumentEnvironment::shared().confirmCloseWithChanges = [&](RVDocument&) { ++asked; return c.answer; };
        EXPECT_EQ(doc->windowShouldClose(), c.closes) << c.current << " " << c.mode;
        EXPECT_EQ(asked, c.asked);
    }
}

// Observers of the processor change can rely on the wrapper having been announced already. Setting
// the same processor again must post nothing and keep the same wrapper object.
TEST_F(DocumentModel, NewProcessorAnnouncesTheWrapperFirstAndOnlyOnce)
{
    auto doc = RVCorDocument::newInstance();
    const auto first = postsFrom(doc->notificationSender(), [&] { doc->setImageProcessor(processor); });
    EXPECT_EQ(first, (QStringList{RVDocumentNotification::didChangeImageProcessorWrapper(),
                                  RVDocumentNotification::didChangeImageProcessor()}));
    ASSERT_TRUE(doc->imageProcessorWrapper());
    EXPECT_EQ(doc->imageProcessorWrapper()->processor(), processor);
    const auto wrapper = doc->imageProcessorWrapper();
    EXPECT_TRUE(postsFrom(doc->notificationSender(), [&] { doc->setImageProcessor(processor); }).isEmpty());
    EXPECT_EQ(doc->imageProcessorWrapper(), wrapper);
}

TEST_F(DocumentModel, PreviewIsMadeAgainForEachProcessedThumbnail)
{
    auto doc = RVCorDocument::newInstance();
    doc->setImageProcessor(processor);
    auto picture = [](Qt::GlobalColor color) {
        // The picture is not square, so a quarter turn would show as 24x32.
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(color);
        return RVImage::make(image);
    };
    QVariantMap info;
    auto observer = RVNotificationCenter::defaultCenter().observe(
        kRVProcessedThumbnailDidChange, doc->notificationSender(), [&](const RVNotification& n) { info = n.userInfo; });
    doc->setProcessedThumbnail(picture(Qt::red));
    // Reading the preview between two thumbnails matters: a kept red preview would be caught by
    // the blue check below.
    EXPECT_EQ(doc->preview().pixelColor(0, 0), QColor(Qt::red));
    const auto blue = picture(Qt::blue);
    doc->setProcessedThumbnail(blue);
    // The notification carries the very image object that was set, as the pointers are compared.
    EXPECT_EQ(info.value(kRVNotificationUserInfo).value<RVImagePtr>(), blue);
    EXPECT_EQ(doc->preview().pixelColor(0, 0), QColor(Qt::blue));

    // A render already carries the file's and the user's orientation: the preview is not turned again.
    ON_CALL(*processor, orientation()).WillByDefault(::testing::Return(6));
    doc->setProcessedThumbnail(picture(Qt::green));
    EXPECT_EQ(doc->preview().size(), QSize(32, 24));
}

// A second, new document has to read back the folder that the first one stored.
TEST_F(DocumentModel, LastSavedFolderIsKeptForTheNextDocument)
{
    auto doc = RVCorDocument::newInstance();
    doc->setLastSavedFileDirectoryURL(QUrl::fromLocalFile(dir.path()));
    EXPECT_EQ(RVCorDocument::newInstance()->lastSavedFileDirectoryURL(), QUrl::fromLocalFile(dir.path()));
    // An empty URL removes the stored key instead of saving an empty value.
    doc->setLastSavedFileDirectoryURL(QUrl());
    EXPECT_FALSE(RVUserDefaults::standard().contains(QStringLiteral("RVLastSavedFileDirectory")));
    EXPECT_TRUE(RVCorDocument::newInstance()->lastSavedFileDirectoryURL().isEmpty());
}

// The first call changes the name and posts once; the second sets an equal name and must stay
// silent.
TEST_F(DocumentModel, OriginalImageNameAnnouncesRealChangesOnly)
{
    auto doc = RVCorDocument::newInstance();
    EXPECT_EQ(postsFrom(doc->notificationSender(), [&] { doc->setOriginalImageName(QStringLiteral("a.jpg")); }),
              QStringList{kRVMainModelOriginalImageNameDidChange});
    EXPECT_TRUE(postsFrom(doc->notificationSender(), [&] { doc->setOriginalImageName(QStringLiteral("a.jpg")); }).isEmpty());
}

} // namespace
