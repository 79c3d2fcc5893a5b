// libFuzzer target: every input is read as each format the reader knows.
#include "../support/Scratch.h"
#include "exifscan/exifscan.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace {

// The readers open files by path, so each input is written to one file that every
// extension's name links to.
struct Workspace {
    std::string dir;
    std::string data;
    Workspace()
    {
        dir = fuzzscratch::path("exifscan");
        mkdir(dir.c_str(), 0700);
        data = dir + "/input";
        for (const char* ext : kExtensions)
            symlink(data.c_str(), path(ext).c_str());
    }
    ~Workspace()
    {
        for (const char* ext : kExtensions)
            unlink(path(ext).c_str());
        unlink(data.c_str());
        rmdir(dir.c_str());
    }
    std::string path(const char* ext) const { return dir + "/input." + ext; }
    // One reader class for each distinct layout; the other TIFF-based formats share ERTiffImage.
    static constexpr const char* kExtensions[] = {"tif", "jpg", "nef", "arw", "raf"};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static Workspace workspace;
    const int fd = open(workspace.data.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    close(fd);
    for (const char* ext : Workspace::kExtensions) {
        exifscan::ERReader reader(workspace.path(ext));
        if (reader.metadata && reader.metadata->captureDate.size() > size)
            std::abort();  // a date is never longer than the file it came from
    }
    return 0;
}
