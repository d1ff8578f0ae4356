#pragma once
// Scripted input: the events of a run, one a line, each tagged with the frame it runs in.
//
//   F touch-down X Y [N]  finger N (0 when left out) goes down at X Y
//   F touch-move X Y [N]  it moves to X Y
//   F touch-up [N]        it lifts where it is
//   F key back            the back key is released
//   F key NAME            a press of left, right, up, down, space or r; shift+NAME with
//                         Shift held (shift+left)
//   F click PATH          a click on the UI element at that scene path
//   F text PATH STRING    STRING is typed into the input field at PATH
//   F slider PATH VALUE   the slider at PATH is set to VALUE
//   F call METHOD [ARG]   the public operation METHOD runs, with at most one argument
//
// F is a frame number (0, 1, ...); frame numbers never decrease down the file, and lines
// that share a frame run in file order. X Y are window pixels with the origin at the
// TOP-LEFT corner, as people read screen coordinates; the player flips them to the
// bottom-left convention of Input. Fields are separated by spaces or tabs. STRING is the
// rest of the line after the single separator that follows PATH: it may hold spaces and
// may be empty. ARG is one field: an int, a float, or else a string. Blank lines and lines
// whose first non-blank character is '#' are ignored. A trailing carriage return is
// dropped, so files with CRLF line ends read the same.
//
// N is a finger number from 0 to kMaxFingers - 1, so a script can pinch with two fingers;
// a script that names none plays one finger, 0. A finger must be down for touch-move and
// touch-up, and up for touch-down; a script that ends with fingers held is fine.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/commands.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

enum class ScriptCommand {
  TouchDown,
  TouchMove,
  TouchUp,
  KeyBack,
  KeyPress,
  Click,
  Text,
  Slider,
  Call
};

// A `call` argument. kind says what the field reads as (an int, else a float, else a
// string); an operation re-parses text by its own parameter type, so `2` serves an int, a
// float or a string parameter alike.
struct ScriptArgument {
  ArgKind kind = ArgKind::None;
  // The field as written; empty for None.
  std::string text;
  int intValue = 0;
  // Set for Int too, so a float parameter can take an int argument.
  float floatValue = 0.0f;
};

struct ScriptEvent {
  int frame = 0;
  // 1-based line of the file, for messages.
  int line = 0;
  ScriptCommand command = ScriptCommand::TouchUp;
  // touch-down, touch-move: window pixels from the top-left corner.
  Vector2 position{0.0f};
  // touch-down, touch-move, touch-up: which finger.
  int finger = 0;
  // key (a press): which key, and whether Shift is held.
  Key key = Key::Count;
  bool shift = false;
  // click, text, slider: the scene path of the UI element.
  std::string path;
  // text: the string typed.
  std::string text;
  // slider: the value set.
  float value = 0.0f;
  // call: the operation and its argument.
  std::string method;
  ScriptArgument argument;
};

// What went wrong and where. message starts with "line N: " when line > 0; line 0 is a
// problem with the file itself.
struct ScriptError {
  int line = 0;
  std::string message;
};

struct ScriptParseResult;

class InputScript {
 public:
  // As many fingers as the input takes at once.
  static constexpr int kMaxFingers = 10;

  InputScript() = default;

  // Parses a whole script. Stops at the first bad line: unknown command, missing or extra
  // fields, a frame or number that is not one, a negative frame or coordinate, a frame
  // smaller than the one before it, a touch used out of order.
  [[nodiscard]] static ScriptParseResult parse(std::string_view text);
  // Reads and parses a file; a file that cannot be read is a line-0 error naming it. Only a
  // regular file of at most kMaxFileBytes is read: a device or a pipe could block or never
  // end, and a script that large is not one anybody wrote.
  [[nodiscard]] static ScriptParseResult load(const std::filesystem::path& file);
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  // The second check, against the scene and the operation table: the first click, text or
  // slider path for which pathExists is false, or the first call whose method is not
  // public (methodExists false), in file order. nullopt when every name resolves.
  [[nodiscard]] std::optional<ScriptError> validate(
      const std::function<bool(std::string_view)>& pathExists,
      const std::function<bool(std::string_view)>& methodExists) const;
  // The same with the operation table deciding: a call is also an error when its method
  // does not take the argument given (the table's own message, after the line number).
  [[nodiscard]] std::optional<ScriptError> validate(
      const std::function<bool(std::string_view)>& pathExists,
      const CommandRegistry& operations) const;

  // Every event in file order (and so in frame order).
  [[nodiscard]] const std::vector<ScriptEvent>& events() const { return events_; }
  [[nodiscard]] bool empty() const { return events_.empty(); }

 private:
  std::vector<ScriptEvent> events_;
};

struct ScriptParseResult {
  InputScript script;  // empty when error is set
  std::optional<ScriptError> error;

  [[nodiscard]] bool ok() const { return !error.has_value(); }
};

}  // namespace engine
