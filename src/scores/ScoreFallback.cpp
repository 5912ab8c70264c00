/*
 * Saves the high-score table to a file of its own in the program's data directory when the regular
 * score file could not be written, and builds the message that reports the outcome. The data
 * directory comes from XDG_DATA_HOME, else HOME, else the account's home from the password
 * database. SaveAfterFailedSave goes through ProgramDataDirectory and then SaveTableToFallback,
 * and falls back to RecordLines when that throws. SaveTableToFallback first claims a free name
 * with an exclusive create, then writes the table through ScoreFile into that claimed file.
 */
#include "ScoreFallback.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Cp936.h"

namespace burrowbop {
namespace {

constexpr const char* kDefaultDataHome = "/.local/share";
constexpr const char* kProgramDirectory = "/burrowbop";
constexpr const char* kFallbackPrefix = "rat-unsaved-";
constexpr const char* kFallbackSuffix = ".ini";
constexpr const char* kNoDataDirectory =
    "no data directory (neither XDG_DATA_HOME nor HOME is an absolute path)";
// Names tried within one second before giving up.
constexpr int kMaxAttempts = 100;

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> AccountHome() {
    // When the account's record does not fit this buffer, getpwuid_r returns an error, and the
    // home then counts as unknown.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error != 0 || !found || !found->pw_dir)
        return std::nullopt;
    return std::string(found->pw_dir);
}

// A missing, empty or relative value such as "~/x" is rejected, so a relative path never becomes
// the data directory.
bool Absolute(const std::optional<std::string>& path) { return path && !path->empty() && path->front() == '/'; }

// Creates the file under the first free name, so that an earlier fallback is
// never replaced. Returns its path.
std::string ReserveFile(const std::string& directory, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    std::string path;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        path = directory + '/' + FallbackFileName(local, attempt);
        // O_EXCL makes the open fail with EEXIST when the name is taken, so an existing fallback
        // is never opened and the loop tries the next attempt number.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        if (errno != EEXIST) ThrowWriteError(path, std::strerror(errno));
    }
    // The loop ends here only when every name failed with EEXIST, so that error is reported
    // against the last path tried.
    ThrowWriteError(path, std::strerror(EEXIST));
}

// The records as lines for a terminal: place, name, date and score.
std::string RecordLines(const HighScoreTable& table) {
    std::string lines;
    int place = 1;
    // Places count from 1, so the first record prints as "  1", then a tab and its fields
    // converted to UTF-8.
    for (const THighScoreEntry& entry : table.HighScores) {
        lines += "  " + std::to_string(place++) + '\t' + Utf8FromCp936(entry.Name.View()) + '\t' +
                 Utf8FromCp936(entry.Date.View()) + '\t' + Utf8FromCp936(entry.Score.View()) + '\n';
    }
    return lines;
}

}  // namespace

DataHomeEnvironment ProcessDataHomeEnvironment() {
    DataHomeEnvironment environment{Variable("XDG_DATA_HOME"), Variable("HOME")};
    // A relative or unset HOME is replaced by the password-database home, which may itself be
    // nothing.
    if (!Absolute(environment.Home)) environment.Home = AccountHome();
    return environment;
}

std::string ProgramDataDirectory(const DataHomeEnvironment& environment) {
    const bool xdg = Absolute(environment.XdgDataHome);
    if (!xdg && !Absolute(environment.Home)) return {};
    std::string dataHome = xdg ? *environment.XdgDataHome : *environment.Home;
    while (!dataHome.empty() && dataHome.back() == '/') dataHome.pop_back();
    // For example, HOME "/home/a/" loses its trailing slash and becomes
    // "/home/a/.local/share/burrowbop"; an absolute XDG_DATA_HOME gets no ".local/share".
    if (!xdg) dataHome += kDefaultDataHome;
    return dataHome + kProgramDirectory;
}

std::string FallbackFileName(const std::tm& localTime, int attempt) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &localTime);
    std::string name = kFallbackPrefix + std::string(stamp);
    // The first attempt has no number; attempt 3 gives "...-3.ini".
    if (attempt > 1) name += '-' + std::to_string(attempt);
    return name + kFallbackSuffix;
}

std::string SaveTableToFallback(HighScoreTable& table, const std::string& directory, std::time_t now) {
    if (directory.empty()) throw ScoreError(kNoDataDirectory);
    std::error_code error;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(directory, error);
    if (error) ThrowWriteError(directory, error.message());
    const std::string path = ReserveFile(directory, now);
    try {
        ScoreFile file(path);
        table.SaveHighScores(file);
    } catch (const ScoreError&) {
        unlink(path.c_str());  // no empty file that looks like a saved table
        throw;
    }
    return path;
}

std::string SaveAfterFailedSave(HighScoreTable& table, const std::string& failure,
                                const DataHomeEnvironment& environment, std::time_t now) {
    try {
        // An empty directory makes SaveTableToFallback throw the no-data-directory error, which
        // then appears in the message below.
        const std::string path = SaveTableToFallback(table, ProgramDataDirectory(environment), now);
        return failure + ". The scores were saved to " + path + " instead.\n";
    } catch (const ScoreError& fallbackFailure) {
        return failure + ". " + fallbackFailure.what() + ". The scores were not saved; they were:\n" +
               RecordLines(table);
    }
}

}  // namespace burrowbop
