#include "png_writer.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace kelvarin::cli {
namespace {

static_assert(sizeof(Rgb) == 3, "pixels are handed to libpng as packed RGB bytes");

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemError() { return std::strerror(errno); }

// Writes the picture into an open file and closes it. The system's reason
// (a full disk, a file too large) is preferred to libpng's "Write Error".
bool WriteAndClose(File file, const RgbImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    errno = 0;
    const bool encoded = png_image_write_to_stdio(&png, file.get(), 0, image.pixels.data(),
                                                  image.width * 3, nullptr) != 0;
    const std::string pngMessage = png.message;
    png_image_free(&png);
    if (!encoded && !std::ferror(file.get())) {
        error = pngMessage;
        return false;
    }
    if (std::ferror(file.get()) || std::fflush(file.get()) != 0) {
        error = errno ? SystemError() : pngMessage;
        return false;
    }
    if (std::fclose(file.release()) != 0) {
        error = SystemError();
        return false;
    }
    return true;
}

// Ctrl+C, a plain kill and a closed terminal.
constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

// The temporary file a signal must not leave behind, while one is written.
std::array<char, 4096> pendingFile{};
volatile std::sig_atomic_t filePending = 0;

extern "C" void RemovePendingFileAndEnd(int signal) {
    if (filePending) ::unlink(pendingFile.data());
    // Ends the program as the signal would have, once this handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// For as long as it lives, Ctrl+C, a plain kill or a closed terminal
// removes the temporary file before ending the program; a signal the
// program was told to ignore stays ignored.
class RemovedOnSignal {
  public:
    explicit RemovedOnSignal(const std::string& path) {
        if (path.empty() || path.size() >= pendingFile.size()) return;
        std::copy(path.begin(), path.end(), pendingFile.begin());
        pendingFile[path.size()] = '\0';
        filePending = 1;
        struct sigaction action {};
        action.sa_handler = RemovePendingFileAndEnd;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
        }
        armed_ = true;
    }
    ~RemovedOnSignal() {
        if (!armed_) return;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &previous_[i], nullptr);
        }
        filePending = 0;
    }
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  private:
    std::array<struct sigaction, kSignals.size()> previous_{};
    bool armed_ = false;
};

// The mode a newly created file would get, or that of the file replaced.
mode_t ModeFor(const std::filesystem::path& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A regular file (or none yet) is replaced only by a complete picture:
// the picture goes into a temporary file beside it, renamed over it once
// written. A link is followed, so the file it names is replaced.
bool ReplaceFile(const std::filesystem::path& target, const RgbImage& image, std::string& error) {
    std::string pattern = target.filename().string();
    pattern.insert(0, 1, '.');
    pattern.append(".XXXXXX");
    pattern = (target.parent_path() / pattern).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The signals wait until the file made is known to the handler.
    sigset_t signals, before;
    sigemptyset(&signals);
    for (const int signal : kSignals) sigaddset(&signals, signal);
    ::sigprocmask(SIG_BLOCK, &signals, &before);
    const int descriptor = ::mkstemp(name.data());
    const int made = errno;
    const std::string temporary = descriptor < 0 ? "" : name.data();
    const RemovedOnSignal removed(temporary);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (descriptor < 0) {
        error = "cannot create a file in its folder: " + std::string(std::strerror(made));
        return false;
    }
    ::fchmod(descriptor, ModeFor(target));
    File file(::fdopen(descriptor, "wb"));
    if (!file) {
        error = SystemError();
        ::close(descriptor);
        std::remove(temporary.c_str());
        return false;
    }
    if (!WriteAndClose(std::move(file), image, error)) {
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = SystemError();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
    std::error_code ignored;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, ignored);
    if (target.empty()) target = path;
    const auto status = std::filesystem::status(target, ignored);
    // A device or a pipe (standard output, say) is written in place and
    // never removed or replaced.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (std::filesystem::is_directory(status)) {
            error = std::strerror(EISDIR);
            return false;
        }
        File file(std::fopen(target.c_str(), "wb"));
        if (!file) {
            error = SystemError();
            return false;
        }
        return WriteAndClose(std::move(file), image, error);
    }
    return ReplaceFile(target, image, error);
}

}  // namespace kelvarin::cli
