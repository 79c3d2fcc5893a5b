#pragma once
// The shared sample files (../shared/fixtures beside the repository, or RV_SHARED_FIXTURES) are not
// part of a clone: a test that reads them skips, naming the folder, when they are missing.
#include <gtest/gtest.h>

#include <string>

namespace rvtest {

// The folder of the shared sample files.
std::string sharedFixturesFolder();
// Whether `relative` (a file or a folder) is in it.
bool hasSharedFixture(const std::string& relative);

} // namespace rvtest

// Skips the running test without the sample (inside a helper, returns from it: check IsSkipped()).
#define RV_REQUIRE_SHARED_FIXTURE(relative)                                                          \
    do {                                                                                              \
        if (!rvtest::hasSharedFixture(relative))                                                      \
            GTEST_SKIP() << "needs the shared sample files: " << rvtest::sharedFixturesFolder() << "/" \
                         << (relative) << " is missing";                                              \
    } while (false)
