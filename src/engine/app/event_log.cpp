/*
 * Writes each event as one line: begin() resets the shared writer and opens the object, the caller
 * adds fields, and commit() closes it, writes it with a newline and flushes.
 */
#include "engine/app/event_log.h"

namespace engine {

EventLog::~EventLog() {
  // Standard output is only borrowed, so it stays open.
  if (ownsFile_) std::fclose(file_);
}

bool EventLog::open(const std::string& path) {
  if (path == "-") {
    file_ = stdout;
    ownsFile_ = false;
    return true;
  }
  file_ = std::fopen(path.c_str(), "w");
  ownsFile_ = file_ != nullptr;
  return file_ != nullptr;
}

JsonWriter& EventLog::begin(std::string_view type) {
  writer_.reset();
  writer_.beginObject().field("type", type).field("frame", static_cast<long long>(frame_));
  return writer_;
}

void EventLog::commit() {
  writer_.endObject();
  const std::string& line = writer_.str();
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fputc('\n', file_) == EOF) {
    failed_ = true;
  }
  // Line by line, so a reader following the file sees each event as it happens.
  (void)flush();
}

bool EventLog::flush() {
  if (file_ == nullptr) return true;
  // ferror also catches an earlier write's error, since the stream keeps that mark.
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0) failed_ = true;
  return !failed_;
}

}  // namespace engine
