// Reading a file and replacing its content crash-safely, by descriptor, so
// that a save writes only the file it read.
//
// The path's symbolic links are resolved once, link by link, and a link is
// followed only where the kernel's protected_symlinks rule would follow it
// for this process (in a sticky world-writable directory, only a link that
// this user or the directory's owner owns), whether or not that rule is
// switched on. The file's directory stays open, and the file is opened in it
// without following a link; the replacement is written to a temporary file
// in that directory and renamed over the file there, after checking that the
// name still leads to the file that was read (or, where none was, that none
// has appeared). A rename replaces a name and never writes through a link,
// so nothing swapped in at any moment can receive the content.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace burrowbop {

enum class ReadOutcome { Read, Missing, Failed };

class FileAtPath {
public:
    explicit FileAtPath(const std::string& path);
    ~FileAtPath();
    FileAtPath(const FileAtPath&) = delete;
    FileAtPath& operator=(const FileAtPath&) = delete;

    // Reads the whole regular file into content and remembers which file it
    // was. Missing: no such file (or a path component is no directory).
    // Failed: it exists but cannot be read, or a link to it is not followed;
    // reason says why.
    ReadOutcome Read(std::string& content, std::string& reason);

    // Replaces the content of the file last read with bytes, or creates the
    // file where Read found none; the file's permissions are kept. A file
    // without write permission is refused, and so is a file that is no
    // longer the one read. Temporary files of earlier saves that were killed
    // are removed first (never one that a running save holds). Returns an
    // empty string on success, otherwise the reason; then the file is as it
    // was and this save leaves no temporary file.
    std::string Replace(std::string_view bytes);

private:
    bool Resolve(const std::string& path);
    std::string WriteAndRename(std::string_view bytes);

    int dir_ = -1;
    int error_ = 0;        // why the path could not be resolved (errno), or 0
    std::string reason_;   // the same as text, for a refused link
    std::string name_;     // the file's name in dir_
    bool exists_ = false;  // Read found a file
    struct stat read_ {};  // the file Read found
};

// The reason given when the file changed between the read and the rename.
inline constexpr const char* kChangedDuringSave = "The file was replaced by another while it was being saved";
// The reason given for a link that is not followed.
inline constexpr const char* kForeignLink =
    "Not following a symbolic link that another user owns in a shared directory";

}  // namespace burrowbop
