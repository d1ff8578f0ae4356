#include "engine/core/math.h"

#include <gtest/gtest.h>

TEST(Math, Placeholder) { EXPECT_FLOAT_EQ(engine::clamp(2.0f, 0.0f, 1.0f), 1.0f); }
