/*
 * Turns script text into a list of events, stopping at the first bad line. load reads a bounded
 * number of bytes from a file and hands them to parse, which cuts them into lines and feeds these
 * to one Parser in file order. The Parser carries the last frame and the held fingers from line to
 * line, and appends an event once its whole line has been accepted. validate is a later pass over
 * the stored events that asks the caller's functions or the operation table whether paths and
 * methods resolve.
 */
#include "engine/input/input_script.h"

#include <array>
#include <cctype>

#include "engine/core/number_text.h"
#include "engine/core/std_compat.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The next field of rest (skipping leading blanks); rest is left just after it.
std::string_view nextField(std::string_view& rest) {
  std::size_t begin = 0;
  while (begin < rest.size() && isBlank(rest[begin])) ++begin;
  // When rest holds nothing but blanks, begin has reached the end, so the field comes out empty.
  // Callers read an empty field as "missing".
  std::size_t end = begin;
  while (end < rest.size() && !isBlank(rest[end])) ++end;
  const std::string_view field = rest.substr(begin, end - begin);
  // The blank that ended the field stays in rest: "12 key back" gives "12" and leaves " key back".
  // The text command relies on this to tell its one separator from the string.
  rest.remove_prefix(end);
  return field;
}

std::string inQuotes(std::string_view text) {
  // Appended piece by piece: GCC 12 warns falsely about a chain of operator+ at -O3.
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '\'').append(text).append(1, '\'');
  return quoted;
}

struct CommandName {
  std::string_view name;
  ScriptCommand command;
};

// "key" stands for both key commands. KeyBack is a placeholder here, and parseKey replaces it with
// KeyPress when the name is a game key.
constexpr CommandName kCommands[] = {
    {"touch-down", ScriptCommand::TouchDown}, {"touch-move", ScriptCommand::TouchMove},
    {"touch-up", ScriptCommand::TouchUp},     {"key", ScriptCommand::KeyBack},
    {"click", ScriptCommand::Click},          {"text", ScriptCommand::Text},
    {"slider", ScriptCommand::Slider},        {"call", ScriptCommand::Call},
};

// Parses the lines of one script, remembering what the order checks need.
class Parser {
 public:
  // Returns nullopt both for an accepted line and for a skipped one; only an accepted line adds to
  // events.
  std::optional<ScriptError> parseLine(int lineNumber, std::string_view line,
                                       std::vector<ScriptEvent>& events) {
    // Set before anything can fail, because fail puts line_ into the message.
    line_ = lineNumber;
    std::string_view rest = line;
    const std::string_view frameField = nextField(rest);
    if (frameField.empty() || frameField.front() == '#') return std::nullopt;

    ScriptEvent event;
    event.line = lineNumber;
    switch (parseIntText(frameField, event.frame)) {
      case NumberStatus::Ok:
        break;
      case NumberStatus::NotANumber:
        return fail("frame " + inQuotes(frameField) + " is not a whole number");
      case NumberStatus::OutOfRange:
        return fail("frame " + inQuotes(frameField) + " is too large");
    }
    // Tested before the order check: lastFrame_ starts at 0, so a negative first frame would
    // otherwise be reported as coming after frame 0.
    if (event.frame < 0) return fail("frame " + inQuotes(frameField) + " is negative");
    // Equal frames pass, so several lines can share one. After frame 10, another 10 is accepted
    // and 9 is refused.
    if (event.frame < lastFrame_) {
      return fail("frame " + std::to_string(event.frame) + " comes after frame " +
                  std::to_string(lastFrame_) + "; frame numbers must not decrease");
    }

    const std::string_view commandField = nextField(rest);
    if (commandField.empty()) return fail("a frame number with no command after it");
    const CommandName* known = nullptr;
    for (const CommandName& c : kCommands) {
      if (c.name == commandField) known = &c;
    }
    if (known == nullptr) return fail("unknown command " + inQuotes(commandField));
    event.command = known->command;
    // Points at the name in kCommands rather than at the script's text, so it stays valid whatever
    // happens to the line.
    command_ = known->name;

    if (auto error = parseFields(event, rest)) return error;
    // Moves on only after the whole line is accepted. The player's binary search depends on the
    // order kept here.
    lastFrame_ = event.frame;
    events.push_back(std::move(event));
    return std::nullopt;
  }

 private:
  ScriptError fail(const std::string& what) const {
    return {line_, "line " + std::to_string(line_) + ": " + what};
  }

  // Takes rest by value, so looking for an extra field does not consume anything from the caller's
  // view.
  std::optional<ScriptError> expectEnd(std::string_view rest) const {
    const std::string_view extra = nextField(rest);
    if (extra.empty()) return std::nullopt;
    return fail("unexpected field " + inQuotes(extra) + " after " + std::string(command_));
  }

  // Takes one field and advances rest past it. what is the label used in messages, as in
  // "touch-down X is missing".
  std::optional<ScriptError> parseNumber(std::string_view& rest, std::string_view what,
                                         bool nonNegative, float& value) const {
    const std::string_view field = nextField(rest);
    const std::string name = std::string(command_) + " " + std::string(what);
    if (field.empty()) return fail(name + " is missing");
    switch (parseFloatText(field, value)) {
      case NumberStatus::Ok:
        break;
      case NumberStatus::NotANumber:
        return fail(name + " " + inQuotes(field) + " is not a number");
      case NumberStatus::OutOfRange:
        return fail(name + " " + inQuotes(field) + " is out of range");
    }
    if (nonNegative && value < 0.0f) return fail(name + " " + inQuotes(field) + " is negative");
    return std::nullopt;
  }

  std::optional<ScriptError> parsePath(std::string_view& rest, ScriptEvent& event) const {
    const std::string_view field = nextField(rest);
    if (field.empty()) return fail(std::string(command_) + " PATH is missing");
    // Copied into the event's own string, because field is a view of text that may not outlive the
    // parse.
    event.path = field;
    return std::nullopt;
  }

  // What the field reads as; the operation's own parameter type decides later whether it
  // takes it, with the same grammar, so a number too large for an int still serves a
  // float or a string parameter.
  static void parseArgument(std::string_view field, ScriptArgument& arg) {
    arg.text = field;
    int i = 0;
    // The int reading is tried first so that "2" becomes Int, with intValue 2 and floatValue 2.0.
    // "2.5" falls through to Float and leaves intValue at 0.
    if (parseIntText(field, i) == NumberStatus::Ok) {
      arg.kind = ArgKind::Int;
      arg.intValue = i;
      arg.floatValue = static_cast<float>(i);
      return;
    }
    float f = 0.0f;
    if (parseFloatText(field, f) == NumberStatus::Ok) {
      arg.kind = ArgKind::Float;
      arg.floatValue = f;
      return;
    }
    arg.kind = ArgKind::String;
  }

  // Fills in what the command needs and updates fingerHeld_ for touches. An error may leave event
  // half filled, which does no harm because parseLine then drops it.
  std::optional<ScriptError> parseFields(ScriptEvent& event, std::string_view rest) {
    switch (event.command) {
      case ScriptCommand::TouchDown:
      case ScriptCommand::TouchMove: {
        const bool down = event.command == ScriptCommand::TouchDown;
        if (auto e = parseNumber(rest, "X", true, event.position.x)) return e;
        if (auto e = parseNumber(rest, "Y", true, event.position.y)) return e;
        // Has to come before the array access below: it guarantees a finger from 0 to kMaxFingers
        // - 1. It also checks the end of the line, so a line with an extra field never changes the
        // held state.
        if (auto e = parseFinger(rest, event)) return e;
        bool& held = fingerHeld_[std::size_t(event.finger)];
        if (down && held) {
          return fail("touch-down while " + fingerName(event) +
                      " is already down (touch-up first)");
        }
        if (!down && !held) return fail("touch-move while " + fingerName(event) + " is up");
        // Changes the state for touch-down only; a touch-move that gets here already had the
        // finger held.
        held = true;
        return std::nullopt;
      }
      case ScriptCommand::TouchUp: {
        if (auto e = parseFinger(rest, event)) return e;
        bool& held = fingerHeld_[std::size_t(event.finger)];
        if (!held) return fail("touch-up while " + fingerName(event) + " is up");
        held = false;
        return std::nullopt;
      }
      case ScriptCommand::KeyBack:
      // The command table yields KeyBack, so this label is there to cover the enumerator; parseKey
      // decides which of the two the event becomes.
      case ScriptCommand::KeyPress: {
        if (auto e = parseKey(nextField(rest), event)) return e;
        return expectEnd(rest);
      }
      case ScriptCommand::Click:
        if (auto e = parsePath(rest, event)) return e;
        return expectEnd(rest);
      case ScriptCommand::Text:
        if (auto e = parsePath(rest, event)) return e;
        // One separator ends PATH; everything after it is typed as written.
        if (!rest.empty()) rest.remove_prefix(1);
        // With two blanks after PATH, as in "3 text a/b  hi", one is the separator and the string
        // is " hi". With nothing after PATH the string is empty, and no expectEnd follows because
        // the rest of the line belongs to it.
        event.text = rest;
        return std::nullopt;
      case ScriptCommand::Slider:
        if (auto e = parsePath(rest, event)) return e;
        // Negative values are allowed here, unlike for touch coordinates.
        if (auto e = parseNumber(rest, "VALUE", false, event.value)) return e;
        return expectEnd(rest);
      case ScriptCommand::Call: {
        const std::string_view method = nextField(rest);
        if (method.empty()) return fail("call METHOD is missing");
        event.method = method;
        const std::string_view arg = nextField(rest);
        // Without an argument, event.argument keeps its defaults: kind None and empty text.
        if (!arg.empty()) parseArgument(arg, event.argument);
        return expectEnd(rest);
      }
    }
    // Every case above returns, so this is reached only by a value that is not one of the
    // enumerators.
    return fail("unhandled command");
  }

  // back, or a game key with an optional shift+ before it.
  std::optional<ScriptError> parseKey(std::string_view name, ScriptEvent& event) const {
    static constexpr std::string_view kNames =
        "back, left, right, up, down, space or r, with shift+ before any but back";
    if (name.empty()) return fail("key needs a key name (" + std::string(kNames) + ")");
    // Compared before the prefix is stripped. "shift+back" therefore goes on to the key table as
    // "back", matches nothing there and is refused.
    if (name == "back") {
      event.command = ScriptCommand::KeyBack;
      return std::nullopt;
    }
    constexpr std::string_view kShift = "shift+";
    std::string_view bare = name;
    // substr clamps its count, so a name shorter than the prefix is simply unequal. "shift+" alone
    // leaves an empty name, which matches no key.
    if (bare.substr(0, kShift.size()) == kShift) {
      bare.remove_prefix(kShift.size());
      event.shift = true;
    }
    struct KeyName {
      std::string_view name;
      Key key;
    };
    static constexpr KeyName kKeys[] = {{"left", Key::Left}, {"right", Key::Right},
                                        {"up", Key::Up},     {"down", Key::Down},
                                        {"space", Key::Space}, {"r", Key::R}};
    for (const KeyName& k : kKeys) {
      if (k.name == bare) {
        event.command = ScriptCommand::KeyPress;
        event.key = k.key;
        return std::nullopt;
      }
    }
    return fail("unknown key " + inQuotes(name) + " (" + std::string(kNames) + ")");
  }

  // The optional finger number that ends a touch line, then the end of the line.
  std::optional<ScriptError> parseFinger(std::string_view& rest, ScriptEvent& event) const {
    // With no field left, event.finger keeps its default of 0.
    const std::string_view field = nextField(rest);
    if (!field.empty()) {
      const std::string name = std::string(command_) + " finger " + inQuotes(field);
      const std::string range = " (0 to " + std::to_string(InputScript::kMaxFingers - 1) + ")";
      switch (parseIntText(field, event.finger)) {
        case NumberStatus::Ok:
          break;
        case NumberStatus::NotANumber:
          return fail(name + " is not a whole number" + range);
        case NumberStatus::OutOfRange:
          return fail(name + " is out of range" + range);
      }
      // Catches numbers that parse as an int but name no finger: with kMaxFingers at 10, 9 is the
      // last one accepted.
      if (event.finger < 0 || event.finger >= InputScript::kMaxFingers) {
        return fail(name + " is out of range" + range);
      }
    }
    return expectEnd(rest);
  }

  static std::string fingerName(const ScriptEvent& event) {
    return event.finger == 0 ? std::string("the touch")
                             : "finger " + std::to_string(event.finger);
  }

  int line_ = 0;
  // The current line's command name, used to begin messages; set once the command is recognised.
  std::string_view command_;
  int lastFrame_ = 0;
  // Indexed by the script's finger number. All fingers start up, and the state carries across
  // lines and frames until a touch-up.
  std::array<bool, InputScript::kMaxFingers> fingerHeld_{};
};

}  // namespace

ScriptParseResult InputScript::parse(std::string_view text) {
  ScriptParseResult result;
  // One Parser serves the whole text, since the frame order and the held fingers are checked
  // across lines.
  Parser parser;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t newline = text.find('\n');
    // On a last line without a newline, newline is npos and substr takes all that is left.
    std::string_view line = text.substr(0, newline);
    // Also steps over the newline itself. A text ending in a newline leaves nothing behind, so no
    // extra empty line is counted.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto error = parser.parseLine(lineNumber, line, result.script.events_)) {
      // Drops the events of the earlier good lines, so that a result with an error always holds an
      // empty script.
      result.script.events_.clear();
      result.error = std::move(error);
      return result;
    }
  }
  return result;
}

ScriptParseResult InputScript::load(const std::filesystem::path& file) {
  ScriptParseResult result;
  const auto refuse = [&](const std::string& reason) {
    result.error = ScriptError{0, "cannot read '" + file.string() + "': " + reason};
    return result;
  };
  std::error_code ec;
  // status follows symbolic links, so a link to a regular file is accepted.
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return refuse("no such file");
  if (std::filesystem::is_directory(status)) return refuse("it is a directory");
  // Decided before opening: opening a pipe with no writer would wait forever.
  if (!std::filesystem::is_regular_file(status)) return refuse("it is not a regular file");
  // Shifting right by 20 turns bytes into units of 1024 * 1024: 4u << 20 bytes reads as 4 MB.
  const std::string limit = "it is larger than " + std::to_string(kMaxFileBytes >> 20) +
                            " MB, the most a script may hold";
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // If the size cannot be had, loading goes on, and the bounded read below still enforces the
  // limit.
  if (!ec && size > kMaxFileBytes) return refuse(limit);
  // Cleared so that an old error is not reported as this one. Opening a stream need not set errno,
  // hence the fallback text.
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse(errno != 0 ? std::strerror(errno) : "cannot open it");
  // Read with the bound too, in case the file grows while it is read.
  std::string contents(kMaxFileBytes + 1, '\0');
  in.read(contents.data(), std::streamsize(contents.size()));
  // A file shorter than the buffer sets eofbit and failbit, which is the normal case here, so only
  // badbit counts as an error.
  if (in.bad()) return refuse("read error");
  // Cuts off the zero bytes the buffer was filled with, which parse would otherwise read as script
  // text.
  contents.resize(std::size_t(in.gcount()));
  // The buffer is one byte longer than the limit: a file of exactly kMaxFileBytes passes, and
  // filling that extra byte proves the file is larger.
  if (contents.size() > kMaxFileBytes) return refuse(limit);
  return parse(contents);
}

namespace {

// The first event whose path does not exist, or whose call callProblem objects to.
std::optional<ScriptError> firstUnresolved(
    const std::vector<ScriptEvent>& events, const std::function<bool(std::string_view)>& pathExists,
    const std::function<std::optional<std::string>(const ScriptEvent&)>& callProblem) {
  for (const ScriptEvent& e : events) {
    const std::string where = "line " + std::to_string(e.line) + ": ";
    switch (e.command) {
      case ScriptCommand::Click:
      case ScriptCommand::Text:
      case ScriptCommand::Slider:
        if (!pathExists(e.path)) {
          return ScriptError{e.line, where + "no UI element at path '" + e.path + "'"};
        }
        break;
      case ScriptCommand::Call:
        // callProblem returns the reason without a position; the line number is put in front here.
        if (auto problem = callProblem(e)) return ScriptError{e.line, where + *problem};
        break;
      // Touch and key events name nothing in the scene or the operation table. Listing them
      // instead of using default lets the compiler point out a new command that is not handled.
      case ScriptCommand::TouchDown:
      case ScriptCommand::TouchMove:
      case ScriptCommand::TouchUp:
      case ScriptCommand::KeyBack:
      case ScriptCommand::KeyPress:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ScriptError> InputScript::validate(
    const std::function<bool(std::string_view)>& pathExists,
    const std::function<bool(std::string_view)>& methodExists) const {
  // Adapts the yes or no answer of methodExists to the message firstUnresolved expects. Capturing
  // by reference is fine because the lambda is used only during this call.
  return firstUnresolved(events_, pathExists,
                         [&](const ScriptEvent& e) -> std::optional<std::string> {
                           if (methodExists(e.method)) return std::nullopt;
                           return "'" + e.method + "' is not a public operation";
                         });
}

std::optional<ScriptError> InputScript::validate(
    const std::function<bool(std::string_view)>& pathExists,
    const CommandRegistry& operations) const {
  return firstUnresolved(events_, pathExists, [&](const ScriptEvent& e) {
    // Passes the argument as written, not its guessed kind, so the operation's parameter type
    // decides. A call without an argument passes an empty text.
    return operations.check(e.method, e.argument.text);
  });
}

}  // namespace engine
