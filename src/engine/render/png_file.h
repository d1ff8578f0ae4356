#pragma once
// Writing RGBA8 pixels to a PNG file.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/status.h"

namespace engine {

// rgba holds width x height pixels, top row first. Fails (never throws) when the sizes do
// not agree or the file cannot be written.
[[nodiscard]] Status writePng(const std::string& path, int width, int height,
                              const std::vector<std::uint8_t>& rgba);

}  // namespace engine
