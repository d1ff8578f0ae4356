#pragma once
// Files of derived data kept between runs (glyph atlases, for one), each checked before
// it is believed: a file is used only when its format, the identity of what it was made
// from and a checksum of its contents all match. Anything else (a damaged, truncated or
// hand-edited file, one made by another version or from another input) reads as absent,
// and the caller makes the data afresh and stores it again.
//
// A cache lives in a directory of its own: it never writes anything else. Writes go to
// a temporary file renamed into place, so a reader never sees half a file; failures to
// write (a read-only or missing folder) are ignored, the cache only saves time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// 64-bit FNV-1a, for identities and checksums: the same bytes give the same value anywhere.
class Fingerprint {
 public:
  Fingerprint& add(std::span<const std::uint8_t> bytes);
  Fingerprint& add(std::string_view text);
  Fingerprint& add(std::uint64_t value);
  [[nodiscard]] std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

class DiskCache {
 public:
  // No directory: a cache that keeps nothing.
  DiskCache() = default;
  explicit DiskCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

  [[nodiscard]] bool enabled() const { return !directory_.empty(); }
  [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }
  // Where the entry called name is kept (name: letters, digits, '-', '_' and '.').
  [[nodiscard]] std::filesystem::path pathOf(std::string_view name) const;

  // The bytes stored under name for this identity, or nothing when there is no such
  // entry, or it is damaged, or it was made for another identity.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> load(std::string_view name,
                                                              std::uint64_t identity) const;
  // Keeps bytes under name for identity, replacing what was there; false when it could not.
  bool store(std::string_view name, std::uint64_t identity,
             std::span<const std::uint8_t> bytes) const;

 private:
  std::filesystem::path directory_;
};

}  // namespace engine
