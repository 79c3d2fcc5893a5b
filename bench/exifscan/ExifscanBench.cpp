// Files per second of our reader and of in-process Exiv2 reading the same fields from the same
// files, in one run, and the ratio.
//   exifscan_bench [FILE...]
// Without files it reads $RV_BENCH_INPUTS (the peers' make-inputs.sh folder: its JPEG and TIFF
// files) or, when that is unset, JPEGs it makes with ImageMagick and exiv2 plus the sample images.
#include "exifscan/exifscan.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Walks all subfolders and matches extensions exactly as spelled here, so a.jpg is taken while
// a.JPG and a.jpeg are passed over.
std::vector<std::string> imagesUnder(const fs::path& dir)
{
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".jpg" || ext == ".tif" || ext == ".dng" || ext == ".cr2" || ext == ".raf"))
            files.push_back(e.path().string());
    }
    // Directory iteration has no specified order; sorting gives each run the same sequence.
    std::sort(files.begin(), files.end());
    return files;
}

// Returns the generated JPEGs followed by the sample images, if that folder exists. Ends the
// process with status 2 when a file can't be made.
std::vector<std::string> makeInputs(const fs::path& dir)
{
    fs::create_directories(dir);
    // Orientation runs through 1 + i % 8: files 0 to 7 get 1 to 8, files 8 to 11 get 1 to 4.
    for (int i = 0; i < 12; ++i) {
        const std::string file = (dir / ("gen" + std::to_string(i) + ".jpg")).string();
        const std::string command = "convert -size 1600x1200 plasma:fractal -seed " + std::to_string(i) + " -quality 90 '" + file
            + "' && exiv2 -M'set Exif.Image.Orientation Short " + std::to_string(1 + i % 8)
            + "' -M'set Exif.Photo.PixelXDimension Long 1600' -M'set Exif.Photo.PixelYDimension Long 1200'"
              " -M'set Exif.Photo.DateTimeOriginal Ascii 2024:05:06 07:08:09' mo '" + file + "'";
        // The two commands are joined by &&, so a failure of either one, or a missing tool, gives
        // a nonzero status.
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not make %s (ImageMagick and exiv2 needed)\n", file.c_str());
            std::exit(2);
        }
    }
    std::vector<std::string> files = imagesUnder(dir);
    const char* shared = std::getenv("RV_SHARED_FIXTURES");
    // The fallback is relative, so it depends on the working directory.
    const fs::path samples = fs::path(shared ? shared : "../shared/fixtures") / "exif";
    if (fs::exists(samples))
        for (const auto& f : imagesUnder(samples))
            files.push_back(f);
    return files;
}

// Sums the fields into one number so that each of them is really used; a file without metadata
// gives 0.
size_t readExifscan(const std::string& path)
{
    exifscan::ERReader reader(path);
    const auto& m = reader.metadata;
    return m ? static_cast<size_t>(m->width + m->orientation) + m->captureDate.size() : 0;
}

size_t readExiv2(const std::string& path)
{
    // Static, so the keys are parsed once, during the warm-up, and not charged to every file.
    static const Exiv2::ExifKey kWidth("Exif.Photo.PixelXDimension"), kOrientation("Exif.Image.Orientation"),
        kDate("Exif.Photo.DateTimeOriginal");
    // Exiv2 throws on files it can't open or recognise. Such a file adds 0 and the pass goes on.
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        // For generated file 2 the sum is 1600 + 3 + 19 (the length of the date) = 1622.
        size_t sink = 0;
        if (auto w = exif.findKey(kWidth); w != exif.end())
            sink += static_cast<size_t>(w->toLong());
        if (auto o = exif.findKey(kOrientation); o != exif.end())
            sink += static_cast<size_t>(o->toLong());
        if (auto d = exif.findKey(kDate); d != exif.end())
            sink += d->toString().size();
        return sink;
    } catch (const std::exception&) {
        return 0;
    }
}

// What any reader must pay per file: open it, read one page, close it.
size_t openReadClose(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char page[4096];
    const ssize_t got = ::pread(fd, page, sizeof page, 0);
    ::close(fd);
    // The page holds data only when got is positive; an empty file or a failed read gives 0.
    return got > 0 ? static_cast<size_t>(page[0] & 1) : 0;
}

// Bytes this process has read through read/pread so far.
long long bytesReadByProcess()
{
    // The kernel's rchar counter includes reads served from the page cache, but not pages touched
    // through mmap.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// Best of several rounds, in seconds per pass over the files.
double secondsPerPass(const std::vector<std::string>& files, int passes, const std::function<size_t(const std::string&)>& read,
    size_t& sink)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int p = 0; p < passes; ++p)
            for (const auto& f : files)
                sink += read(f);
        // Divided by passes, so results from different pass counts compare directly.
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / passes;
        // Other activity on the machine only adds time, so the fastest round is the least
        // disturbed.
        best = std::min(best, s);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // Warnings printed during the timed loops would count against Exiv2.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    std::vector<std::string> files(argv + 1, argv + argc);
    fs::path made;
    if (files.empty()) {
        // A variable that is set but empty counts as unset.
        if (const char* inputs = std::getenv("RV_BENCH_INPUTS"); inputs && *inputs) {
            files = imagesUnder(inputs);
        } else {
            // The process id keeps runs at the same time apart. The path stays empty unless files
            // are generated, which decides the removal at the end.
            made = fs::temp_directory_path() / ("exifscan-bench-" + std::to_string(::getpid()));
            files = makeInputs(made);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "no input files\n");
        return 2;
    }

    size_t sink = 0;
    // Warm the page cache and size the passes to about 0.2 s of Exiv2 per round.
    const double exiv2Once = secondsPerPass(files, 1, readExiv2, sink);
    // A pass of 0.01 s gives 20 passes; one of 0.5 s gives 0.4, cut to 0 and raised to 1. The 1e-6
    // keeps the divisor above zero.
    const int passes = std::max(1, static_cast<int>(0.2 / std::max(exiv2Once, 1e-6)));

    // Taken after the warm-up and around a single untimed pass, so the difference divided by the
    // file count is our reader's bytes per file.
    const long long before = bytesReadByProcess();
    for (const auto& f : files)
        sink += readExifscan(f);
    const long long ourBytes = bytesReadByProcess() - before;

    const double ours = secondsPerPass(files, passes, readExifscan, sink);
    const double theirs = secondsPerPass(files, passes, readExiv2, sink);
    const double floor = secondsPerPass(files, passes, openReadClose, sink);
    const double n = static_cast<double>(files.size());
    long long totalBytes = 0;
    for (const auto& f : files)
        totalBytes += static_cast<long long>(fs::file_size(f));

    std::printf("files: %zu (%.1f MB), passes per round: %d\n", files.size(), totalBytes / 1e6, passes);
    // Times are per pass over all files: 100 files in 0.002 s are 50000 files/s and 20 us/file.
    std::printf("exifscan: %10.0f files/s  %7.2f us/file  %lld bytes read per file\n", n / ours, ours / n * 1e6,
        ourBytes / static_cast<long long>(files.size()));
    std::printf("exiv2:    %10.0f files/s  %7.2f us/file\n", n / theirs, theirs / n * 1e6);
    std::printf("floor:    %10.0f files/s  %7.2f us/file  (open, read one page, close; nothing parsed)\n", n / floor,
        floor / n * 1e6);
    // The file count cancels out, so the ratio of rates is the inverse ratio of times. The goal is
    // only printed; missing it doesn't change the exit status.
    std::printf("ratio (exifscan / exiv2 files per second): %.1f  (goal >= 10; at most %.1f on this machine's system calls)\n",
        theirs / ours, theirs / floor);
    // Printing the sum makes the reads' results observable, so the compiler can't drop them;
    // stderr keeps it out of the report.
    std::fprintf(stderr, "sink %zu\n", sink);
    if (!made.empty())
        fs::remove_all(made);
    return 0;
}
