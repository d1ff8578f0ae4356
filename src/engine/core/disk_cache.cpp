/*
 * Stores each entry as one file: a fixed header followed by the contents. store() writes the
 * header fields in the order in which load() reads them back, and both use Fingerprint over the
 * contents as the checksum. load() gives the same empty result for each failed check, so a caller
 * cannot tell a missing entry from a damaged one. A change to the layout has to be made in both
 * methods and should come with a new kFormat, so that older files are refused.
 */
#include "engine/core/disk_cache.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {

// "CRMCACHE", then the format, the identity, the size and the checksum of the contents.
constexpr std::array<char, 8> kMagic{'C', 'R', 'M', 'C', 'A', 'C', 'H', 'E'};
constexpr std::uint32_t kFormat = 1;
// 8 bytes of magic, 4 of format, then 8 each for identity, size and checksum: 36 in all.
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + 8 + 8 + 8;
// Entries are small (a glyph atlas is tens of kilobytes); a larger size is damage.
constexpr std::uint64_t kMaxEntryBytes = 64ull << 20;

// Writes the low byte first whatever the byte order of the machine: 0x0102 in 4 bytes becomes 02
// 01 00 00. getLittle reverses it.
void putLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

std::uint64_t getLittle(const std::uint8_t* in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t(in[i]) << (8 * i);
  return value;
}

// With no separators allowed and no leading dot, a name is a single path component and cannot be
// "..", so the entry stays inside the directory.
bool validName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

Fingerprint& Fingerprint::add(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) {
    hash_ ^= b;
    hash_ *= 0x100000001b3ull;
  }
  return *this;
}

Fingerprint& Fingerprint::add(std::string_view text) {
  // The length first, so that ("ab", "c") and ("a", "bc") differ.
  add(std::uint64_t(text.size()));
  return add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Splitting the value by shifts, not by reading its memory, gives the same hash on machines of
// either byte order.
Fingerprint& Fingerprint::add(std::uint64_t value) {
  std::array<std::uint8_t, 8> bytes{};
  for (int i = 0; i < 8; ++i) bytes[std::size_t(i)] = std::uint8_t(value >> (8 * i));
  return add(bytes);
}

std::filesystem::path DiskCache::pathOf(std::string_view name) const {
  return directory_ / (std::string(name) + ".cache");
}

std::optional<std::vector<std::uint8_t>> DiskCache::load(std::string_view name,
                                                         std::uint64_t identity) const {
  if (!enabled() || !validName(name)) return std::nullopt;
  std::ifstream in(pathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::array<std::uint8_t, kHeaderSize> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size()))) {
    return std::nullopt;
  }
  if (std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
  // From here the format is at offset 0, the identity at 4, the size at 12 and the checksum at 20.
  const std::uint8_t* p = header.data() + kMagic.size();
  if (getLittle(p, 4) != kFormat || getLittle(p + 4, 8) != identity) return std::nullopt;
  const std::uint64_t size = getLittle(p + 12, 8);
  const std::uint64_t checksum = getLittle(p + 20, 8);
  // Checked before the buffer is allocated, so a damaged size field cannot ask for an enormous
  // one.
  if (size > kMaxEntryBytes) return std::nullopt;
  std::vector<std::uint8_t> bytes(std::size_t(size), 0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
    return std::nullopt;
  }
  // Nothing may follow: a longer file is not the one that was written.
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
  if (Fingerprint().add(bytes).value() != checksum) return std::nullopt;
  return bytes;
}

bool DiskCache::store(std::string_view name, std::uint64_t identity,
                      std::span<const std::uint8_t> bytes) const {
  // The size limit matches the one in load(), which would refuse a larger entry.
  if (!enabled() || !validName(name) || bytes.size() > kMaxEntryBytes) return false;
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  if (ec) return false;
  std::vector<std::uint8_t> header;
  header.reserve(kHeaderSize);
  header.insert(header.end(), kMagic.begin(), kMagic.end());
  putLittle(header, kFormat, 4);
  putLittle(header, identity, 8);
  putLittle(header, bytes.size(), 8);
  putLittle(header, Fingerprint().add(bytes).value(), 8);

  const std::filesystem::path target = pathOf(name);
  std::filesystem::path temporary = target;
  // The process id keeps two processes storing the same entry from writing into one temporary
  // file. It sits beside the target because a rename cannot cross file systems.
  temporary += ".tmp-" + std::to_string(long(getpid()));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffered bytes, so a late failure such as a full disk shows in the test
    // below, before the old entry is replaced.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    // This overwrites ec, but the failure is already decided; the call only avoids leaving the
    // temporary file behind.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine
