/*
 * Picks the sample folder, environment first and built-in path second, and looks up names below
 * it.
 */
#include "SharedFixtures.h"

#include <cstdlib>
#include <filesystem>

namespace rvtest {

std::string sharedFixturesFolder()
{
    const char* set = std::getenv("RV_SHARED_FIXTURES");
    // An empty variable counts as unset.
    const std::filesystem::path folder = set && *set ? set : RV_SHARED_FIXTURES_DIR;
    return folder.lexically_normal().string();
}

bool hasSharedFixture(const std::string& relative)
{
    std::error_code error;
    // A lookup error gives false, not an exception.
    return std::filesystem::exists(std::filesystem::path(sharedFixturesFolder()) / relative, error);
}

} // namespace rvtest
