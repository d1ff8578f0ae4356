#pragma once
// The game's event log: one JSON object a line, each with its "type" and "frame". Off
// unless the app opens it; writing to a closed log costs one branch.

#include "engine/core/json_writer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class EventLog {
 public:
  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // "-" writes to standard output. Returns false (and stays closed) when the file cannot
  // be opened for writing.
  [[nodiscard]] bool open(const std::string& path);
  [[nodiscard]] bool enabled() const { return file_ != nullptr; }
  void setFrame(std::int64_t frame) { frame_ = frame; }

  // Starts an event: the writer is inside the object after "type" and "frame"; add fields,
  // then call commit(). Only call when enabled().
  JsonWriter& begin(std::string_view type);
  void commit();
  // True once a write or flush has failed (a full disk, a closed pipe): the caller reports
  // it, since the log is then incomplete. Events after a failure are still attempted.
  [[nodiscard]] bool failed() const { return failed_; }
  // Flushes what is buffered; false (and failed() true) when that fails.
  bool flush();

 private:
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  std::int64_t frame_ = 0;
  bool failed_ = false;
  JsonWriter writer_;
};

}  // namespace engine
