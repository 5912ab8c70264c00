// Where the table goes when the score file cannot be written as the program
// ends without anyone to ask (a termination signal, the end of the session):
// a file of its own in the program's data directory, named for what it holds
// and when, never over an earlier one. Nothing recorded is lost silently.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "HighScoreTable.h"

namespace burrowbop {

// What decides the program's data directory.
struct DataHomeEnvironment {
    std::optional<std::string> XdgDataHome;  // $XDG_DATA_HOME
    std::optional<std::string> Home;         // $HOME, else the account's home
};

// The running process's values.
DataHomeEnvironment ProcessDataHomeEnvironment();

// ${XDG_DATA_HOME:-$HOME/.local/share}/burrowbop, where the desktop's menu
// also starts the game. An XDG_DATA_HOME that is not absolute counts as
// unset; empty when no absolute directory results.
std::string ProgramDataDirectory(const DataHomeEnvironment& environment);

// "rat-unsaved-2026-12-12-161749.ini" for the local time given; later tries
// within the same second add "-2", "-3", ...
std::string FallbackFileName(const std::tm& localTime, int attempt);

// Writes the table as a score file of its own under the first free
// FallbackFileName in `directory`, creating the directory when missing, and
// returns its path. Throws ScoreError "Unable to write to <path>: <reason>".
std::string SaveTableToFallback(HighScoreTable& table, const std::string& directory, std::time_t now);

// After the score file failed with `failure` (the error's text): writes the
// fallback file and returns the line for standard error that says where the
// table went, or, when that fails too, why, followed by the ten records.
std::string SaveAfterFailedSave(HighScoreTable& table, const std::string& failure,
                                const DataHomeEnvironment& environment, std::time_t now);

}  // namespace burrowbop
