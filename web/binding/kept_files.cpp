/*
 * Stands in for the C library's file system with texts held in memory. One table maps a name to
 * its text; another gives each descriptor a text and a read offset. Opening looks the name up and
 * puts its text in a free descriptor slot, and reading, seeking and closing then work on that slot
 * alone. Both tables share ownership of a text, so keeping or forgetting a name leaves files
 * already open as they were.
 */
#include "kept_files.h"

#include <fcntl.h>
#include <wasi/api.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace kelvarin::web {
namespace {

// A file stays readable, as it was opened, while it is open, even when the
// page keeps another text under its name meanwhile.
using Contents = std::shared_ptr<const std::string>;

// The transparent std::less<> lets __syscall_open look a name up by string_view, without building
// a std::string.
std::map<std::string, Contents, std::less<>>& Files() {
    static std::map<std::string, Contents, std::less<>> files;
    return files;
}

struct OpenFile {
    Contents contents;
    std::size_t offset = 0;
};

// Descriptors 0 to 2 stand for the standard streams.
constexpr int FirstDescriptor = 3;

std::vector<OpenFile>& OpenFiles() {
    static std::vector<OpenFile> open;
    return open;
}

// The pointer goes stale once Open grows the table, so callers use it at once and do not store it.
// A slot without contents is a closed file and counts as not open.
OpenFile* Opened(int descriptor) {
    std::vector<OpenFile>& open = OpenFiles();
    const auto index = static_cast<std::size_t>(descriptor - FirstDescriptor);
    if (descriptor < FirstDescriptor || index >= open.size() || !open[index].contents) {
        return nullptr;
    }
    return &open[index];
}

// Takes the first closed slot before adding one: with 3, 4 and 5 open, closing 4 makes the next
// open return 4. The contents must not be null, or the slot would still look free.
int Open(Contents contents) {
    std::vector<OpenFile>& open = OpenFiles();
    auto free =
        std::find_if(open.begin(), open.end(), [](const OpenFile& file) { return !file.contents; });
    if (free == open.end()) free = open.insert(open.end(), OpenFile{});
    *free = OpenFile{std::move(contents)};
    return FirstDescriptor + static_cast<int>(free - open.begin());
}

std::optional<__wasi_filedelta_t> SeekOrigin(const OpenFile& file, __wasi_whence_t whence) {
    switch (whence) {
        case __WASI_WHENCE_SET:
            return 0;
        case __WASI_WHENCE_CUR:
            return static_cast<__wasi_filedelta_t>(file.offset);
        case __WASI_WHENCE_END:
            return static_cast<__wasi_filedelta_t>(file.contents->size());
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> KeptFile(const std::string& name) {
    const auto found = Files().find(name);
    if (found == Files().end()) return std::nullopt;
    return *found->second;
}

void KeepFile(const std::string& name, std::string bytes) {
    // Puts a new string in place rather than changing the old one, which open slots may still be
    // reading.
    Files()[name] = std::make_shared<const std::string>(std::move(bytes));
}

void ForgetFile(const std::string& name) { Files().erase(name); }

}  // namespace kelvarin::web

using kelvarin::web::Opened;
using kelvarin::web::SeekOrigin;

// The C library's side: only reading is asked for, since the game never
// writes a file.
extern "C" {

// Failures come back as negated errno values, the form the C library expects of a system call.
long __syscall_open(long path, long flags, ...) {
    if ((flags & O_ACCMODE) != O_RDONLY) return -EACCES;
    const auto& files = kelvarin::web::Files();
    const auto found = files.find(std::string_view(reinterpret_cast<const char*>(path)));
    if (found == files.end()) return -ENOENT;
    return kelvarin::web::Open(found->second);
}

__wasi_errno_t __wasi_fd_read(__wasi_fd_t fd, const __wasi_iovec_t* iovs, size_t iovs_len,
                              __wasi_size_t* nread) {
    kelvarin::web::OpenFile* file = Opened(static_cast<int>(fd));
    if (!file) return __WASI_ERRNO_BADF;
    const std::string& bytes = *file->contents;
    std::size_t read = 0;
    // With 10 bytes kept and the offset at 6, buffers of 3 and 8 receive 3 and 1 bytes. At or past
    // the end the loop does not run, so the subtraction cannot wrap and the read succeeds with 0
    // bytes, which means end of file.
    for (std::size_t i = 0; i < iovs_len && file->offset < bytes.size(); ++i) {
        const std::size_t count = std::min(iovs[i].buf_len, bytes.size() - file->offset);
        std::copy_n(bytes.data() + file->offset, count, iovs[i].buf);
        file->offset += count;
        read += count;
    }
    *nread = static_cast<__wasi_size_t>(read);
    return __WASI_ERRNO_SUCCESS;
}

__wasi_errno_t __wasi_fd_seek(__wasi_fd_t fd, __wasi_filedelta_t offset, __wasi_whence_t whence,
                              __wasi_filesize_t* newoffset) {
    kelvarin::web::OpenFile* file = Opened(static_cast<int>(fd));
    if (!file) return __WASI_ERRNO_BADF;
    const std::optional<__wasi_filedelta_t> from = SeekOrigin(*file, whence);
    if (!from) return __WASI_ERRNO_INVAL;
    const __wasi_filedelta_t to = *from + offset;
    // Only a place before the start is refused; one past the end is accepted, and reads there give
    // 0 bytes.
    if (to < 0) return __WASI_ERRNO_INVAL;
    file->offset = static_cast<std::size_t>(to);
    *newoffset = static_cast<__wasi_filesize_t>(to);
    return __WASI_ERRNO_SUCCESS;
}

__wasi_errno_t __wasi_fd_close(__wasi_fd_t fd) {
    kelvarin::web::OpenFile* file = Opened(static_cast<int>(fd));
    if (!file) return __WASI_ERRNO_BADF;
    *file = {};
    return __WASI_ERRNO_SUCCESS;
}
}
