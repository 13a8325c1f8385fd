#pragma once
// Saves for tests that start the game from a prepared data folder.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

using SaveKeys = std::vector<std::pair<std::string, int>>;

// The keys of a player past the intro comic and every tutorial step: the hall's passengers come
// from the first frame (a new save waits at the comic, and its hall stays empty until the tutorial
// brings them).
SaveKeys pastTheTutorial();

// Makes the save a first launch of the station program writes in `dataDir` (every default, the
// comic showing), then sets `keys` in it. False when the program failed or the store could not be
// written.
bool newSaveWith(const std::filesystem::path& dataDir, const SaveKeys& keys);

// Writes a save at `file` holding only `keys` (and `filler` notes of 100 bytes, for a save of some
// size), marked as a later launch so that no default is written over them. False when the store
// could not be written.
bool writeSave(const std::filesystem::path& file, const SaveKeys& keys, int filler = 0);

}  // namespace test_support
