#pragma once
// The public operations of the game, by name: what a scene button is bound to and what a
// scripted `call METHOD [ARG]` line runs. Each takes no argument or one int, float or
// string argument.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class ArgKind { None, Int, Float, String };

class CommandRegistry {
 public:
  void add(std::string name, std::function<void()> fn);
  void addInt(std::string name, std::function<void(int)> fn);
  void addFloat(std::string name, std::function<void(float)> fn);
  void addString(std::string name, std::function<void(const std::string&)> fn);

  [[nodiscard]] bool has(std::string_view name) const;
  [[nodiscard]] std::optional<ArgKind> argKind(std::string_view name) const;
  // Every operation's name with the kind of argument it takes, in name order.
  [[nodiscard]] std::vector<std::pair<std::string, ArgKind>> list() const;

  // Why `name` cannot be called with argText (empty: no argument), or nullopt when it can.
  // An int argument is accepted where a float is expected.
  [[nodiscard]] std::optional<std::string> check(std::string_view name,
                                                 std::string_view argText) const;
  // Runs the operation; returns the same message as check() when it cannot.
  std::optional<std::string> call(std::string_view name, std::string_view argText) const;

 private:
  struct Entry {
    ArgKind kind = ArgKind::None;
    std::function<void()> none;
    std::function<void(int)> integer;
    std::function<void(float)> real;
    std::function<void(const std::string&)> text;
  };
  const Entry* find(std::string_view name) const;
  void insert(std::string name, Entry entry);

  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
