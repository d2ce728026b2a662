#pragma once
// Starting a new game: the settings store of a data directory is moved aside (never
// deleted) so that the game starts from an empty one.
#include <string>

namespace app {

enum class StoreReset { NothingThere, MovedAside, Failed };

// Renames "<dataDir>/settings.db" and its journal files to
// "settings.db.old-<UTC time>" (a number is added when that name is taken). A store
// in use by a running game is left alone (Failed, with the reason in `error`).
StoreReset MoveStoreAside(const std::string& dataDir, std::string* movedTo, std::string* error);

}  // namespace app
