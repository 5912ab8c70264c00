#include "TempFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

namespace burrowbop {
namespace {

constexpr std::string_view kTag = ".burrowbop-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomChars = 6;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kCreateTries = 100;

std::string TempPrefix(const std::string& name) { return "." + name + std::string(kTag); }

bool IsTempName(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + kRandomChars + kSuffix.size() || !entry.starts_with(prefix) ||
        !entry.ends_with(kSuffix))
        return false;
    std::string_view random = entry.substr(prefix.size(), kRandomChars);
    return std::all_of(random.begin(), random.end(), [](char c) { return kAlphabet.find(c) != std::string_view::npos; });
}

std::string RandomChars() {
    unsigned char bytes[kRandomChars];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        for (auto& b : bytes) b = static_cast<unsigned char>(std::rand());
    std::string out;
    for (unsigned char b : bytes) out += kAlphabet[b % kAlphabet.size()];
    return out;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes entry only while holding its lock, and only if the name still
// leads to the file that was locked: a writer that created it a moment ago
// and has not locked it yet notices the removal and makes another one.
void RemoveIfAbandoned(int dir, const char* entry) {
    int fd = openat(dir, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held, now;
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(dir, entry, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, held))
        unlinkat(dir, entry, 0);
    close(fd);
}

// Removes the entry name in dir if it is still the file open on fd.
void RemoveIfStillThere(int dir, int fd, const std::string& name) {
    struct stat mine, there;
    if (fstat(fd, &mine) == 0 && fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(mine, there))
        unlinkat(dir, name.c_str(), 0);
}

}  // namespace

int CreateLockedTemp(int dir, const std::string& name, std::string& temp) {
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        temp = TempPrefix(name) + RandomChars() + std::string(kSuffix);
        int fd = openat(dir, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // A file system without locks: nothing removes the file either.
            if (errno != EWOULDBLOCK) return fd;
        } else {
            struct stat st;
            if (fstat(fd, &st) != 0 || st.st_nlink > 0) return fd;
        }
        // Taken for a leftover by another save before the lock: gone or going.
        RemoveIfStillThere(dir, fd, temp);
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

void RemoveLeftoverTemps(int dir, const std::string& name) {
    // The names first, then each one on its own: a listing and a candidate
    // are never open at once, so a save needs few descriptors.
    int listingFd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd < 0) return;
    DIR* listing = fdopendir(listingFd);
    if (listing == nullptr) {
        close(listingFd);
        return;
    }
    const std::string prefix = TempPrefix(name);
    std::vector<std::string> found;
    while (const dirent* entry = readdir(listing))
        if (IsTempName(entry->d_name, prefix)) found.emplace_back(entry->d_name);
    closedir(listing);
    for (const std::string& entry : found) RemoveIfAbandoned(dir, entry.c_str());
}

}  // namespace burrowbop
