/*
 * Checks the exact text a chained JsonWriter builds, comparing whole strings so that commas,
 * nesting, escaping and number formatting are all pinned at once.
 */
#include "engine/core/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::JsonWriter;

TEST(JsonWriter, NestsObjectsAndArraysWithCommas) {
  JsonWriter w;
  w.beginObject()
      .field("curScreen", "MainMenu")
      .field("strikeCount", 3)
      .field("ok", true)
      .key("pieces")
      .beginArray();
  for (int i = 0; i < 2; ++i) {
    w.beginObject().field("active", i == 0).field("position", engine::Vector3(1, 0.5f, -2)).endObject();
  }
  w.endArray().key("empty").beginArray().endArray().endObject();
  EXPECT_EQ(w.str(),
            "{\"curScreen\":\"MainMenu\",\"strikeCount\":3,\"ok\":true,\"pieces\":["
            "{\"active\":true,\"position\":[1,0.5,-2]},{\"active\":false,\"position\":[1,0.5,-2]}],"
            "\"empty\":[]}");
}

TEST(JsonWriter, EscapesTextAndWritesNonFiniteAsNull) {
  JsonWriter w;
  // The float 0.1f must come out as 0.1, not as its longer double expansion, while a third keeps
  // the eight digits a float needs. NaN and infinity have no JSON form, hence null.
  w.beginArray().value("a\"b\\c\nd\x01").value(std::nanf("")).value(INFINITY).value(0.1f).value(1.0f / 3.0f).value(0.1).endArray();
  EXPECT_EQ(w.str(), "[\"a\\\"b\\\\c\\nd\\u0001\",null,null,0.1,0.33333334,0.1]");
}
