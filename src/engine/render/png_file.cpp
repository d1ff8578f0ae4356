#include "engine/render/png_file.h"

// Static: another part of the program may carry its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

Status writePng(const std::string& path, int width, int height,
                const std::vector<std::uint8_t>& rgba) {
  if (width < 1 || height < 1 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
    return Status::failure("no picture to write to " + path);
  }
  errno = 0;
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    const int error = errno;
    return Status::failure("cannot write " + path +
                           (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
  }
  return Status::success();
}

}  // namespace engine
