#include "output_folder.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "puzzle_index.h"

namespace kelvarin::cli {
namespace {

namespace fs = std::filesystem;

std::string SystemError(int code) { return std::strerror(code); }

// What a run writes, and so all a folder it replaces may hold.
bool IsRunFile(const fs::directory_entry& entry) {
    std::error_code ignored;
    if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) return false;
    const fs::path name = entry.path().filename();
    return name == "index.json" || name.extension() == ".kvn";
}

// Empty when the existing folder may be replaced, else why not.
std::string ReplaceProblem(const fs::path& target) {
    std::error_code code;
    const fs::file_status status = fs::symlink_status(target, code);
    if (!fs::exists(status)) return "";
    if (!fs::is_directory(status)) return "it is there and is not a folder";
    for (fs::directory_iterator it(target, code), end; !code && it != end; it.increment(code)) {
        if (!IsRunFile(*it)) {
            return "the folder holds " + it->path().filename().string() +
                   ", which is no puzzle file; give a new folder or one that holds only what "
                   "generate made";
        }
    }
    if (code) return "the folder cannot be read (" + code.message() + ")";
    return "";
}

// A new folder's mode, or that of the folder replaced.
mode_t ModeFor(const fs::path& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

// A new hidden folder beside the target, its name from the target's.
bool MakeHiddenFolder(const fs::path& target, const std::string& kind, fs::path& made) {
    std::string name = target.filename().string();
    name.insert(0, 1, '.');
    name.append(kind);
    name.append(".XXXXXX");
    std::string pattern = (target.parent_path() / name).string();
    if (!::mkdtemp(pattern.data())) return false;
    made = pattern;
    return true;
}

// Puts `from` in the place of the existing folder `to`, which moves to
// `from`: at once where the file system can swap them, else by moving the
// old folder aside first.
bool Swap(const fs::path& from, const fs::path& to, std::string& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        error = "the folder cannot be replaced (" + SystemError(errno) + ")";
        return false;
    }
    fs::path aside;
    if (!MakeHiddenFolder(to, ".old", aside) || std::rename(to.c_str(), aside.c_str()) != 0 ||
        std::rename(from.c_str(), to.c_str()) != 0 ||
        std::rename(aside.c_str(), from.c_str()) != 0) {
        error = "the folder cannot be replaced (" + SystemError(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace

OutputFolder::~OutputFolder() {
    std::error_code ignored;
    if (!hidden_.empty()) fs::remove_all(hidden_, ignored);
}

bool OutputFolder::Prepare(const std::string& folder, std::string& error) {
    std::error_code code;
    // A link to a folder is followed: the folder it names is replaced.
    target_ = fs::weakly_canonical(fs::absolute(folder, code), code);
    if (code || target_.empty()) target_ = fs::absolute(folder, code);
    if (!target_.has_filename()) target_ = target_.parent_path();
    if (target_ == target_.root_path()) {
        error = "the root folder cannot be replaced";
        return false;
    }
    // Replaced, the working folder would leave the user's shell in a
    // folder that is gone.
    const fs::path working = fs::current_path(code);
    if (!code &&
        std::mismatch(target_.begin(), target_.end(), working.begin(), working.end()).first ==
            target_.end()) {
        error = "it is the working folder or holds it; give a folder inside it";
        return false;
    }
    const fs::path parent = target_.parent_path();
    const fs::file_status parentStatus = fs::status(parent, code);
    if (fs::exists(parentStatus) && !fs::is_directory(parentStatus)) {
        error = "the folder cannot be made (" + SystemError(ENOTDIR) + ")";
        return false;
    }
    fs::create_directories(parent, code);
    if (code) {
        error = "the folder cannot be made (" + code.message() + ")";
        return false;
    }
    if (const std::string problem = ReplaceProblem(target_); !problem.empty()) {
        error = problem;
        return false;
    }
    const mode_t mode = ModeFor(target_);
    if (!MakeHiddenFolder(target_, "", hidden_)) {
        error = "no folder can be made beside it (" + SystemError(errno) + ")";
        return false;
    }
    ::chmod(hidden_.c_str(), mode);
    return true;
}

bool OutputFolder::Commit(const std::vector<generator::GeneratedPuzzle>& puzzles, int count,
                          std::string& error) {
    if (!WritePuzzles(hidden_.string(), puzzles, count, error)) return false;
    std::error_code code;
    if (fs::exists(fs::symlink_status(target_, code))) {
        if (!Swap(hidden_, target_, error)) return false;
        // hidden_ now holds the old folder, removed with it.
        return true;
    }
    if (std::rename(hidden_.c_str(), target_.c_str()) != 0) {
        error = "the folder cannot be made (" + SystemError(errno) + ")";
        return false;
    }
    hidden_.clear();
    return true;
}

}  // namespace kelvarin::cli
