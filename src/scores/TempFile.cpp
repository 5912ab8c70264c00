#include "TempFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace burrowbop {
namespace {

constexpr std::size_t kRandomChars = 6;  // the X's that mkostemp replaces
constexpr int kCreateTries = 3;

std::string TempPrefix(const std::string& name) { return "." + name + "."; }

bool IsTempName(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + kRandomChars || !entry.starts_with(prefix)) return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// Removes entry only while holding its lock, and only if the name still
// leads to the file that was locked: a writer that created it a moment ago
// and has not locked it yet notices the removal and makes another one.
void RemoveIfAbandoned(int dir, const char* entry) {
    int fd = openat(dir, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held, now;
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(dir, entry, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino)
        unlinkat(dir, entry, 0);
    close(fd);
}

// Removes path if it is still the file open on fd.
void RemoveIfStillThere(int fd, const std::string& path) {
    struct stat mine, there;
    if (fstat(fd, &mine) == 0 && lstat(path.c_str(), &there) == 0 && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
        unlink(path.c_str());
}

}  // namespace

int CreateLockedTemp(const std::string& dir, const std::string& name, std::string& temp) {
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        temp = dir + '/' + TempPrefix(name) + std::string(kRandomChars, 'X');
        int fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // A file system without locks: nothing removes the file either.
            if (errno != EWOULDBLOCK) return fd;
        } else {
            struct stat st;
            if (fstat(fd, &st) != 0 || st.st_nlink > 0) return fd;
        }
        // Taken for a leftover by another save before the lock: gone or going.
        RemoveIfStillThere(fd, temp);
        close(fd);
    }
    errno = EAGAIN;
    return -1;
}

void RemoveLeftoverTemps(const std::string& dir, const std::string& name) {
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return;
    const std::string prefix = TempPrefix(name);
    while (const dirent* entry = readdir(listing))
        if (IsTempName(entry->d_name, prefix)) RemoveIfAbandoned(dirfd(listing), entry->d_name);
    closedir(listing);
}

}  // namespace burrowbop
