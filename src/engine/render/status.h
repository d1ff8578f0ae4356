#pragma once
// The outcome of an operation that can fail for reasons outside the program (no display,
// no GL driver, a file that cannot be written). The caller must look at it.

#include <string>
#include <utility>

namespace engine {

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status success() { return {}; }
  static Status failure(std::string message) {
    Status s;
    s.failed_ = true;
    s.message_ = std::move(message);
    return s;
  }

  [[nodiscard]] bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Says what went wrong, for a log line or the player; empty on success.
  [[nodiscard]] const std::string& message() const { return message_; }

 private:
  bool failed_ = false;
  std::string message_;
};

}  // namespace engine
