#include "engine/app/event_log.h"

namespace engine {

EventLog::~EventLog() {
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
  std::fputs(writer_.str().c_str(), file_);
  std::fputc('\n', file_);
  // Line by line, so a reader following the file sees each event as it happens.
  std::fflush(file_);
}

}  // namespace engine
