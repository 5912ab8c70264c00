// The temporary file a save writes beside the file it replaces, named
// ".<name>.XXXXXX" in the same directory. Its writer holds an exclusive
// flock on it until it is renamed over the file or removed. The kernel drops
// that lock when the writer dies, so a temporary file whose lock can be taken
// is the leftover of a save that was killed halfway.
#pragma once

#include <string>

namespace burrowbop {

// Creates and locks a new temporary file for the file called name in dir.
// Returns its descriptor (close-on-exec) and sets temp to its path, or -1
// with errno set. The lock lasts until the descriptor is closed.
int CreateLockedTemp(const std::string& dir, const std::string& name, std::string& temp);

// Removes the temporary files for name in dir that no living writer holds.
// Failures change nothing and are ignored: a leftover costs only space.
void RemoveLeftoverTemps(const std::string& dir, const std::string& name);

}  // namespace burrowbop
