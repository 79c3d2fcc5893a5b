// The file-checking threads: every run is over when the call returns, and the files a helper
// opens live in its own descriptor table.
#include "Application/UserStories/Batch/RVBatchCheckThreads.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int openDescriptors()
{
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(d))
            n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n;
}

// Items taken from a shared counter, each marked once, as the input list's checks take files.
struct Items {
    explicit Items(int n) : marks(size_t(n)) {}
    std::vector<std::atomic<int>> marks;
    std::atomic<size_t> next{0};
    void takeAll(const std::function<void()>& each)
    {
        for (size_t i; (i = next.fetch_add(1)) < marks.size();) {
            marks[i].fetch_add(1);
            each();
        }
    }
    bool eachOnce() const
    {
        for (const auto& m : marks)
            if (m.load() != 1)
                return false;
        return true;
    }
};

} // namespace

TEST(FileCheckingThreads, EveryRunIsOverAtTheReturnAndHelpersOpenInTablesOfTheirOwn)
{
    const QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/f").toStdString();
    ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600));
    // Numbered high, clear of whatever a helper has open.
    const int opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const int outside = ::fcntl(opened, F_DUPFD_CLOEXEC, 900);
    ::close(opened);
    ASSERT_GE(outside, 0);
    const int before = openDescriptors();
    const std::thread::id caller = std::this_thread::get_id();

    Items items(400);
    std::atomic<int> outsideSeen{0}, helperRuns{0};
    const int own = RVFileCheckingThreads::shared().run(4, [&] {
        const bool helper = std::this_thread::get_id() != caller;
        helperRuns += helper;
        if (helper && ::fcntl(outside, F_GETFD) != -1)
            ++outsideSeen;
        items.takeAll([&] { ::close(::open(file.c_str(), O_RDONLY | O_CLOEXEC)); });
    });
    EXPECT_TRUE(items.eachOnce());
    EXPECT_LE(own, helperRuns.load());
    if (own == helperRuns.load() && own > 0) {
        EXPECT_EQ(outsideSeen.load(), 0);   // the process's descriptors are out of reach
    }
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_NE(::fcntl(outside, F_GETFD), -1);
    ::close(outside);
}

TEST(FileCheckingThreads, CallersAtOnceEachGetTheirWorkDone)
{
    std::vector<std::unique_ptr<Items>> all;
    for (int i = 0; i < 4; ++i)
        all.push_back(std::make_unique<Items>(2000));
    std::vector<std::thread> callers;
    for (auto& items : all)
        callers.emplace_back([&items] {
            RVFileCheckingThreads::shared().run(3, [&items] { items->takeAll([] {}); });
        });
    for (std::thread& t : callers)
        t.join();
    for (const auto& items : all)
        EXPECT_TRUE(items->eachOnce());
    // Asked for none, the caller does it all.
    Items alone(10);
    EXPECT_EQ(RVFileCheckingThreads::shared().run(0, [&alone] { alone.takeAll([] {}); }), 0);
    EXPECT_TRUE(alone.eachOnce());
}
