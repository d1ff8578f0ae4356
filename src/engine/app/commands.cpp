/*
 * Keeps named operations in a map and runs them from text. The four add methods each wrap a
 * callable in an Entry, tag it with its argument kind and hand it to insert(). Both check() and
 * call() look the name up with find() and parse the argument text by that kind; call() goes
 * through check() first, so an operation runs only with an argument that fits. Errors come back as
 * message strings, and nullopt means success.
 */
#include "engine/app/commands.h"

#include "engine/core/number_text.h"

#include <cassert>

namespace engine {

namespace {

// Folds every status other than Ok into nullopt, so callers learn that the text was refused but
// not why.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  if (parseIntText(text, value) != NumberStatus::Ok) return std::nullopt;
  return value;
}

std::optional<float> parseFloat(std::string_view text) {
  float value = 0.0f;
  if (parseFloatText(text, value) != NumberStatus::Ok) return std::nullopt;
  return value;
}

// Worded to follow "takes" in the message check() builds.
const char* kindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int argument";
    case ArgKind::Float: return "a float argument";
    case ArgKind::String: return "a string argument";
  }
  return "?";
}

}  // namespace

void CommandRegistry::insert(std::string name, Entry entry) {
  // A name is unique across all four kinds. emplace does not overwrite, so with asserts compiled
  // out a second registration leaves the first in place.
  assert(!entries_.contains(name) && "operation registered twice");
  entries_.emplace(std::move(name), std::move(entry));
}

void CommandRegistry::add(std::string name, std::function<void()> fn) {
  Entry e;
  e.kind = ArgKind::None;
  e.none = std::move(fn);
  insert(std::move(name), std::move(e));
}

void CommandRegistry::addInt(std::string name, std::function<void(int)> fn) {
  Entry e;
  e.kind = ArgKind::Int;
  e.integer = std::move(fn);
  insert(std::move(name), std::move(e));
}

void CommandRegistry::addFloat(std::string name, std::function<void(float)> fn) {
  Entry e;
  e.kind = ArgKind::Float;
  e.real = std::move(fn);
  insert(std::move(name), std::move(e));
}

void CommandRegistry::addString(std::string name, std::function<void(const std::string&)> fn) {
  Entry e;
  e.kind = ArgKind::String;
  e.text = std::move(fn);
  insert(std::move(name), std::move(e));
}

const CommandRegistry::Entry* CommandRegistry::find(std::string_view name) const {
  // The map's std::less<> compares a string_view with the keys directly, so no temporary string is
  // made.
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

bool CommandRegistry::has(std::string_view name) const { return find(name) != nullptr; }

std::optional<ArgKind> CommandRegistry::argKind(std::string_view name) const {
  const Entry* e = find(name);
  if (e == nullptr) return std::nullopt;
  return e->kind;
}

std::vector<std::pair<std::string, ArgKind>> CommandRegistry::list() const {
  std::vector<std::pair<std::string, ArgKind>> out;
  out.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) out.emplace_back(name, entry.kind);
  return out;
}

std::optional<std::string> CommandRegistry::check(std::string_view name,
                                                  std::string_view argText) const {
  const Entry* e = find(name);
  if (e == nullptr) return "no public operation named \"" + std::string(name) + "\"";
  // For an Int operation named "jump" given "x" this yields: "jump" takes an int argument, not
  // "x".
  const auto wrong = [&] {
    // Appended piece by piece: GCC 12 warns falsely about a chain of operator+ at -O3.
    std::string message = "\"";
    message.append(name).append("\" takes ").append(kindName(e->kind));
    message.append(", not \"").append(argText).append("\"");
    return message;
  };
  switch (e->kind) {
    case ArgKind::None:
      if (!argText.empty()) return wrong();
      break;
    case ArgKind::Int:
      if (!parseInt(argText)) return wrong();
      break;
    case ArgKind::Float:
      if (!parseFloat(argText)) return wrong();
      break;
    // Any text fits, the empty one included.
    case ArgKind::String:
      break;
  }
  return std::nullopt;
}

std::optional<std::string> CommandRegistry::call(std::string_view name,
                                                 std::string_view argText) const {
  // Past this point the name exists and the text parses for its kind, which lets the code below
  // dereference find() and the parse results unchecked.
  if (auto error = check(name, argText)) return error;
  const Entry& e = *find(name);
  switch (e.kind) {
    case ArgKind::None: e.none(); break;
    case ArgKind::Int: e.integer(*parseInt(argText)); break;
    case ArgKind::Float: e.real(*parseFloat(argText)); break;
    case ArgKind::String: e.text(std::string(argText)); break;
  }
  return std::nullopt;
}

}  // namespace engine
