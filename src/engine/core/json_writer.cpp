/*
 * Appends JSON text to out_ as the calls come, with needComma_ as the only state that links one
 * call to the next. No stack of open containers is kept, so the caller must match each begin with
 * its end and follow each key with one value.
 */
#include "engine/core/json_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

// In an array, value(1) finds the flag cleared by beginArray and writes "1"; value(2) then finds
// it set and writes ",2".
void JsonWriter::separate() {
  if (needComma_) out_ += ',';
  needComma_ = true;
}

JsonWriter& JsonWriter::beginObject() {
  separate();
  out_ += '{';
  needComma_ = false;
  return *this;
}

// The closed object is itself an item of whatever encloses it, so the next sibling needs a comma,
// even if the object was empty.
JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  separate();
  out_ += '[';
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  needComma_ = true;
  return *this;
}

namespace {

void appendEscaped(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass the test for control
    // characters below; unsigned, it is copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace

JsonWriter& JsonWriter::key(std::string_view name) {
  separate();
  appendEscaped(out_, name);
  out_ += ':';
  // The value belongs to this key, so it must follow the colon without a comma.
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
  separate();
  appendEscaped(out_, text);
  return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
  separate();
  out_ += flag ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::value(int number) { return value(static_cast<long long>(number)); }

JsonWriter& JsonWriter::value(long long number) {
  separate();
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%lld", number);
  out_ += buffer;
  return *this;
}

JsonWriter& JsonWriter::value(unsigned long long number) {
  separate();
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%llu", number);
  out_ += buffer;
  return *this;
}

JsonWriter& JsonWriter::value(float number) {
  // JSON has no NaN or infinity. This comes before separate() because null() calls it too, and two
  // calls would write a stray comma.
  if (!std::isfinite(number)) return null();
  separate();
  // The shortest form that reads back as the same float keeps dumps readable.
  char buffer[32];
  // For 0.1f, six digits print "0.1", which reads back equal, so the loop stops at once; nine
  // digits are enough for any finite float.
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, double(number));
    if (std::strtof(buffer, nullptr) == number) break;
  }
  out_ += buffer;
  return *this;
}

JsonWriter& JsonWriter::value(double number) {
  if (!std::isfinite(number)) return null();
  separate();
  char buffer[32];
  // Nine significant digits round-trip a float exactly.
  std::snprintf(buffer, sizeof buffer, "%.9g", number);
  out_ += buffer;
  return *this;
}

JsonWriter& JsonWriter::value(const Vector3& v) {
  beginArray();
  value(v.x).value(v.y).value(v.z);
  return endArray();
}

JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  return *this;
}

}  // namespace engine
