#pragma once
// Sprites and sound clips by path ("guiballs/0", "Sounds/rail-hit"): the content registers
// them when it builds the scene, the game looks them up once at start. Nothing is owned
// here; the content keeps the objects alive for the life of the scene.

#include <map>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
struct Sprite;

class ResourceLibrary {
 public:
  void addSprite(std::string path, const Sprite& sprite) { sprites_[std::move(path)] = &sprite; }
  void addClip(std::string path, const AudioClip& clip) { clips_[std::move(path)] = &clip; }

  // nullptr when nothing is registered under the path.
  [[nodiscard]] const Sprite* sprite(std::string_view path) const { return find(sprites_, path); }
  [[nodiscard]] const AudioClip* clip(std::string_view path) const { return find(clips_, path); }

 private:
  template <typename T>
  static const T* find(const std::map<std::string, const T*, std::less<>>& table,
                       std::string_view path) {
    const auto it = table.find(path);
    return it == table.end() ? nullptr : it->second;
  }

  std::map<std::string, const Sprite*, std::less<>> sprites_;
  std::map<std::string, const AudioClip*, std::less<>> clips_;
};

}  // namespace engine
