// The temporary file a save writes beside the file it replaces, named
// ".<name>.burrowbop-XXXXXX.tmp" in the same directory: a name no person or
// editor would choose, so that only the game's own leftovers are ever
// removed. Its writer holds an exclusive flock on it until it is renamed
// over the file or removed. The kernel drops that lock when the writer dies,
// so a temporary file whose lock can be taken is the leftover of a save
// that was killed halfway.
#pragma once

#include <string>

namespace burrowbop {

// Creates and locks a new temporary file for the file called name in the
// open directory dir. Returns its descriptor (close-on-exec) and sets temp to
// its name in dir, or -1 with errno set. The lock lasts until the descriptor
// is closed.
int CreateLockedTemp(int dir, const std::string& name, std::string& temp);

// Removes, in the open directory dir only, the temporary files for name that
// no living writer holds. Failures change nothing and are ignored: a
// leftover costs only space.
void RemoveLeftoverTemps(int dir, const std::string& name);

}  // namespace burrowbop
