#pragma once
// The scratch file or folder of one fuzz run: in memory where the machine has /dev/shm, named by the
// process, and removed when the run ends (a timed libFuzzer run ends through exit()), so runs do not
// pile up their inputs in the machine's memory.
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>
#include <unistd.h>

namespace fuzzscratch {

// Never destroyed: the removal at exit runs after static objects have gone.
inline std::vector<std::string>& made()
{
    static auto* paths = new std::vector<std::string>;
    return *paths;
}

// "/dev/shm/<stem>-fuzz-<pid><extension>" (or under /tmp), removed with everything in it at exit.
inline std::string path(const std::string& stem, const std::string& extension = {})
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& p : made())
                std::filesystem::remove_all(p, ignored);
        });
    });
    const char* root = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string p = std::string(root) + "/" + stem + "-fuzz-" + std::to_string(getpid()) + extension;
    made().push_back(p);
    return p;
}

} // namespace fuzzscratch
