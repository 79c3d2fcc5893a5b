/*
 * Runs one edit as a round trip through files: the image is written to a TIFF in a fresh folder,
 * the EXIF block is merged in, the finished file is copied, and the editor is started on it and
 * polled until it ends. The copy is taken after the merge, so the metadata step cannot make the
 * file look edited. The outcome starts as Failed and changes only when the run reaches a cancel,
 * an unchanged file or a readable edit. A local guard removes the files and the folder on each
 * return once it exists.
 */
#include "RVFilterController.h"

#include <exiv2/exiv2.hpp>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

void log(const std::string& line) { std::fprintf(stderr, "RVFilterController: %s\n", line.c_str()); }

// clock() counts processor time and may give the same value twice in a row, so the suffix is what
// keeps the image and its copy apart. Clashes with other runs are prevented by the folder, not by
// this name.
std::string name(const void* self, const char* suffix)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "RuvexPlugin-%p-%li%s.tiff", self, long(clock()), suffix);
    return buffer;
}

// A file that cannot be opened counts as different, so the caller goes on to read it and reports
// Failed rather than Unchanged. Both ends are passed to the comparison, so a file that is only the
// beginning of the other also differs.
bool sameContents(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

// Copies into a new file that must not exist yet, readable by the user only.
bool copyExclusive(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buffer[65536];
    ssize_t n = 0;
    while (ok && (n = ::read(in, buffer, sizeof buffer)) > 0)
        ok = ::write(out, buffer, size_t(n)) == n;
    // The loop ends on 0 at the end of the file and on -1 for a read error; only the first is
    // success. A write that takes fewer bytes than were read has already cleared ok.
    ok = ok && n == 0;
    ::close(in);
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    return ok;
}

// A file that is already absent is not logged, because cleanup also runs when the copy was never
// made.
void removeFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        log("!removeItemAtPath:" + path + " error:" + std::strerror(errno));
}

} // namespace

const char* RVFilterController::pluginOwnerArg(const std::string& hostProcessName)
{
    return hostProcessName.find("Elements") != std::string::npos ? "-RVElementsPluginOwner" : "-RVPhotoshopPluginOwner";
}

// With preset "p", no original name and no dialog, the result is the image path, -RVPresetPath, p,
// -RVShouldProcessAutomatically, the owner and -RVPluginMode. The preset pair is sent even when
// the path is empty.
std::vector<std::string> RVFilterController::editorArguments(const std::string& imagePath, const RVFilterRequest& request)
{
    std::vector<std::string> args{imagePath, "-RVPresetPath", request.presetPath};
    if (request.originalImageName) {
        args.push_back("-RVPluginOriginalImageName");
        args.push_back(*request.originalImageName);
    }
    if (!request.shouldDisplayDialog)
        args.push_back("-RVShouldProcessAutomatically");
    args.push_back(pluginOwnerArg(request.hostProcessName));
    args.push_back("-RVPluginMode");
    return args;
}

std::string RVFilterController::editorPath()
{
    if (const char* given = std::getenv("CORVANE_VARION_EDITOR"); given && *given)
        return given;
    // Looking up this function's own address yields the library that holds this code, not the
    // host's executable. A library at /a/b/x.so gives /a/b/../CorvaneVarion.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&RVFilterController::editorPath), &info) || !info.dli_fname)
        return {};
    std::string library = info.dli_fname;
    const auto slash = library.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : library.substr(0, slash);
    return folder + "/../CorvaneVarion";
}

// An empty block is a success that leaves the file alone. Exceptions end here as false, which
// newFilteredImage does not act on, so the edit goes on without the host's metadata.
bool RVFilterController::addExifFromData(const std::vector<uint8_t>& exif, const std::string& path)
{
    if (exif.empty())
        return true;
    try {
        auto image = Exiv2::ImageFactory::open(path);
        if (!image.get())
            return false;
        image->readMetadata();
        // Hosts hand the block with or without the APP1 "Exif" prefix.
        const uint8_t* bytes = exif.data();
        size_t size = exif.size();
        if (size >= 6 && std::memcmp(bytes, "Exif\0\0", 6) == 0) {
            bytes += 6;
            size -= 6;
        }
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode(data, bytes, uint32_t(size));
        Exiv2::ExifThumb(data).erase();
        for (const char* key : {"Exif.Image.Orientation", "Exif.Image.0x0118", "Exif.Image.0x0119"}) {
            auto found = data.findKey(Exiv2::ExifKey(key));
            if (found != data.end())
                data.erase(found);
        }
        image->setExifData(data);
        image->writeMetadata();
        return true;
    } catch (const std::exception& e) {
        log(std::string("the EXIF block was not merged: ") + e.what());
    } catch (...) {
        log("the EXIF block was not merged");
    }
    return false;
}

std::optional<RVPSExchangeImage> RVFilterController::newFilteredImage(const RVFilterRequest& request, RVFilterOutcome* outcome)
{
    RVFilterOutcome dummy;
    RVFilterOutcome& result = outcome ? *outcome : dummy;
    result = RVFilterOutcome::Failed;

    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // string literal.
    char folderTemplate[] = "/tmp/RuvexPlugin-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        log(std::string("!mkdtemp: ") + std::strerror(errno));
        return std::nullopt;
    }
    const std::string folder = folderTemplate;
    const std::string imagePath = folder + "/" + name(this, "");
    const std::string copyPath = folder + "/" + name(this, "-original");
    // The files go first because rmdir removes only an empty folder; anything else left inside
    // makes it fail and is logged.
    struct Cleanup {
        std::string image, copy, folder;
        ~Cleanup()
        {
            removeFile(copy);
            removeFile(image);
            if (::rmdir(folder.c_str()) != 0)
                log("!rmdir:" + folder + " error:" + std::strerror(errno));
        }
    } cleanup{imagePath, copyPath, folder};

    const int fd = ::open(imagePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    std::string error;
    if (fd < 0 || !RVPSExchangeTiff::write(fd, request.image, &error)) {
        log("the image was not written: " + error);
        return std::nullopt;
    }
    addExifFromData(request.exifData, imagePath);
    if (!copyExclusive(imagePath, copyPath)) {
        log("!copyItemAtPath:" + imagePath + " toPath:" + copyPath);
        return std::nullopt;
    }

    const std::string editor = editorPath();
    if (editor.empty() || ::access(editor.c_str(), X_OK) != 0) {
        log(std::string("Could not find ") + kAppName + " on your computer.");
        return std::nullopt;
    }
    std::vector<std::string> args = editorArguments(imagePath, request);
    args.insert(args.begin(), editor);
    // These pointers lead into the strings of args, so args must not change between here and the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno.
    if (const int failed = posix_spawn(&pid, editor.c_str(), nullptr, nullptr, argv.data(), environ); failed != 0) {
        log(std::string("the editor could not be started: ") + std::strerror(failed));
        return std::nullopt;
    }
    m_infoText = request.shouldDisplayDialog ? "Plugin started..." : "Plugin started in automatic mode...";

    // The wait: until the editor ends, or until the host cancels, which also ends the editor.
    for (;;) {
        int status = 0;
        // WNOHANG answers 0 while the editor runs. Any error but EINTR also ends the wait, for
        // instance when the host has already reaped the child; the file then decides the outcome,
        // and the exit status is not consulted.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            break;
        if (request.hostCancelled && request.hostCancelled()) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
            result = RVFilterOutcome::Cancelled;
            return std::nullopt;
        }
        struct timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }

    if (sameContents(imagePath, copyPath)) {
        result = RVFilterOutcome::Unchanged;
        return std::nullopt;
    }
    RVPSExchangeImage edited;
    if (!RVPSExchangeTiff::read(imagePath, edited, &error)) {
        log("the edited file cannot be read: " + error);
        return std::nullopt;
    }
    result = RVFilterOutcome::Edited;
    return edited;
}
