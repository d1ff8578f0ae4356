#pragma once
// The frame delta of every headless test and tool: the game's own headless default.

namespace testing_support {

inline constexpr float kFrameDelta = 1.0f / 60.0f;
// The name the tests have always used for it.
inline constexpr float kFrame = kFrameDelta;

}  // namespace testing_support
