#pragma once
// A small streaming JSON writer for the state dump and the event log. Keys and strings are
// escaped; non-finite floats are written as null so the output always parses.

#include "engine/core/math.h"

#include <string>
#include <string_view>

namespace engine {

class JsonWriter {
 public:
  // Reuses the buffer's capacity: writing the same shape of document again does not allocate.
  void reset() {
    out_.clear();
    needComma_ = false;
  }

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);

  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(bool flag);
  JsonWriter& value(int number);
  JsonWriter& value(long long number);
  JsonWriter& value(unsigned long long number);
  JsonWriter& value(float number);
  JsonWriter& value(double number);
  JsonWriter& value(const Vector3& v);
  JsonWriter& null();

  template <typename T>
  JsonWriter& field(std::string_view name, const T& v) {
    key(name);
    return value(v);
  }

  [[nodiscard]] const std::string& str() const { return out_; }

 private:
  void separate();

  std::string out_;
  bool needComma_ = false;
};

}  // namespace engine
