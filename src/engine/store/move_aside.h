#pragma once
// Keeping a damaged file instead of deleting it: the player (or whoever helps them) can
// still recover what it held.

#include <filesystem>
#include <string>

namespace engine {

struct MovedAside {
  // Where the file went; empty when it stayed in place (it is set when the file moved
  // but one of its companions could not follow).
  std::filesystem::path path;
  std::string error;  // why the move did not complete; empty on success
  [[nodiscard]] bool ok() const { return error.empty(); }
};

// Renames file to the sibling "<name>.corrupt-YYYYMMDD-HHMMSS" (local time), or to
// "...-HHMMSS-2", "-3" ... when that name or one of its companions is already taken, so
// an earlier copy is never overwritten. Its SQLite companions (-wal, -shm, -journal) go
// with it under the new name plus the same suffix, so the moved copy still opens with
// its last commits. A companion left behind could be replayed by SQLite into a fresh
// file of the old name, so failing to move one is reported as a failure.
[[nodiscard]] MovedAside moveAside(const std::filesystem::path& file);

}  // namespace engine
