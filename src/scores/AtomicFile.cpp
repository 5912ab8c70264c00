#include "AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "TempFile.h"

namespace burrowbop {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr const char* kNotRegular = "Not a regular file";
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string ErrorText(int error) { return std::strerror(error); }

// A directory to work in by descriptor; one that may be searched but not
// listed is opened as a path only (its leftovers then stay, and its sync is
// skipped).
int OpenDirectory(int at, const std::string& path) {
    int fd = openat(at, path.c_str(), kDirFlags);
    if (fd < 0 && errno == EACCES) fd = openat(at, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The last component; "." for a path ending in '/', which names a directory.
std::string NameOf(const std::string& path) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    return name.empty() ? "." : name;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The kernel's protected_symlinks rule: in a sticky world-writable directory
// only a link of the follower or of the directory's owner is followed.
bool MayFollow(int dir, const struct stat& link) {
    struct stat st;
    if (fstat(dir, &st) != 0) return false;
    const bool shared = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == st.st_uid;
}

bool ReadLink(int dir, const std::string& name, std::size_t size, std::string& link) {
    std::vector<char> buffer((size > 0 ? size : 255) + 1);
    ssize_t length = readlinkat(dir, name.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    link.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReadAll(int fd, std::string& content) {
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

mode_t DefaultMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileAtPath::FileAtPath(const std::string& path) {
    if (!Resolve(path) && error_ == 0 && reason_.empty()) error_ = ELOOP;
}

FileAtPath::~FileAtPath() {
    if (dir_ >= 0) close(dir_);
}

// Walks the links one by one, each from the directory that holds it.
bool FileAtPath::Resolve(const std::string& path) {
    dir_ = OpenDirectory(AT_FDCWD, DirectoryOf(path));
    name_ = NameOf(path);
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st;
        if (dir_ < 0 || fstatat(dir_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing file is no error: Read finds none and Replace creates it.
            error_ = errno == ENOENT && dir_ >= 0 ? 0 : errno;
            return error_ == 0;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        std::string link;
        if (!MayFollow(dir_, st)) {
            reason_ = kForeignLink;
            return false;
        }
        if (!ReadLink(dir_, name_, static_cast<std::size_t>(st.st_size), link)) {
            error_ = errno;
            return false;
        }
        const int next = OpenDirectory(link.front() == '/' ? AT_FDCWD : dir_, DirectoryOf(link));
        const int openError = errno;
        close(dir_);
        dir_ = next;
        name_ = NameOf(link);
        if (dir_ < 0) {
            error_ = openError;
            return false;
        }
    }
    return false;
}

ReadOutcome FileAtPath::Read(std::string& content, std::string& reason) {
    content.clear();
    reason.clear();
    exists_ = false;
    if (!reason_.empty()) reason = reason_;
    if (error_ == ENOENT || error_ == ENOTDIR) return ReadOutcome::Missing;
    if (error_ != 0) reason = ErrorText(error_);
    if (!reason.empty()) return ReadOutcome::Failed;
    // Non-blocking, so that a FIFO in the file's place cannot hang the game.
    int fd = openat(dir_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return ReadOutcome::Missing;
    if (fd < 0) reason = errno == ELOOP ? kChangedDuringSave : ErrorText(errno);
    else if (fstat(fd, &read_) != 0) reason = ErrorText(errno);
    else if (!S_ISREG(read_.st_mode)) reason = S_ISDIR(read_.st_mode) ? ErrorText(EISDIR) : kNotRegular;
    else if (content.reserve(static_cast<std::size_t>(read_.st_size)); !ReadAll(fd, content)) reason = ErrorText(errno);
    if (fd >= 0) close(fd);
    if (!reason.empty()) {
        content.clear();
        return ReadOutcome::Failed;
    }
    exists_ = true;
    return ReadOutcome::Read;
}

std::string FileAtPath::Replace(std::string_view bytes) {
    if (!reason_.empty()) return reason_;
    if (error_ != 0) return ErrorText(error_);
    // The real reason, such as a read-only file system; a file marked
    // read-only stays so, even for root, who could replace it.
    if (exists_ && faccessat(dir_, name_.c_str(), W_OK, 0) != 0) return ErrorText(errno);
    if (exists_ && (read_.st_mode & 0222) == 0) return ErrorText(EACCES);
    return WriteAndRename(bytes);
}

// Writes bytes to a new temporary file beside the file and renames it over
// the file. Returns the reason of a failure, after removing the temporary file.
std::string FileAtPath::WriteAndRename(std::string_view bytes) {
    RemoveLeftoverTemps(dir_, name_);
    std::string temp;
    int fd = CreateLockedTemp(dir_, name_, temp);
    if (fd < 0) return ErrorText(errno);
    bool ok = fchmod(fd, exists_ ? (read_.st_mode & 07777) : DefaultMode()) == 0;
    if (ok && exists_ && geteuid() == 0) (void)!fchown(fd, read_.st_uid, read_.st_gid);
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    std::string reason = ok ? std::string() : ErrorText(errno);
    // The name must still lead to the file read, or to nothing where none was.
    struct stat now;
    const bool there = fstatat(dir_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (ok && (exists_ ? !there || !SameFile(now, read_) : there)) reason = kChangedDuringSave;
    // Renamed while still locked, so that no other save takes it for a
    // leftover. Where none was, one that appears meanwhile is not replaced.
    if (reason.empty()) {
        int renamed = exists_ ? renameat(dir_, temp.c_str(), dir_, name_.c_str())
                              : renameat2(dir_, temp.c_str(), dir_, name_.c_str(), RENAME_NOREPLACE);
        if (renamed != 0 && !exists_ && (errno == EINVAL || errno == ENOSYS))  // no such rename here
            renamed = renameat(dir_, temp.c_str(), dir_, name_.c_str());
        if (renamed != 0) reason = errno == EEXIST ? kChangedDuringSave : ErrorText(errno);
    }
    if (!reason.empty()) unlinkat(dir_, temp.c_str(), 0);
    close(fd);
    if (reason.empty()) fsync(dir_);  // the rename itself reaches the disk; failing here loses nothing
    return reason;
}

}  // namespace burrowbop
