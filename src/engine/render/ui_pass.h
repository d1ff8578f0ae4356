#pragma once
// The UI pass: the canvas's draw list over the resolved 3D frame, in list order, in one
// vertex buffer split into as few draws as textures, clip rectangles and programs allow
// (internal to the renderer): solid quads, text and everything else each have a program
// that does only their work. Edges are antialiased by the shader, so the pass needs no
// samples.

#include "engine/render/gl_api.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/status.h"
#include "engine/render/text_layout.h"
#include "engine/ui/ui_draw_list.h"

namespace engine::gl {

struct UiPassStats {
  int quads = 0;
  int draws = 0;
};

class UiPass {
 public:
  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  [[nodiscard]] Status init();
  // Draws into the bound framebuffer of width x height pixels.
  void draw(const UiDrawList& list, int width, int height, TextureCache& textures,
            FontLibrary& fonts, UiPassStats& stats);

 private:
  struct Vertex {
    float position[2];
    float local[2];  // from the rect centre, before rotation
    float uv[2];
    std::uint8_t color[4];
    float shape[4];     // half width, half height, corner radius, mode
    float fill[4];      // method, amount, from end, unused
    float uvBounds[4];  // the texels a sprite may sample: u min, v min, u max, v max
  };
  struct Scissor {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool enabled = false;
    friend bool operator==(const Scissor&, const Scissor&) = default;
  };
  struct Batch {
    GLuint texture;  // 0: no quad of the batch samples a texture yet
    int firstQuad;
    int quadCount;
    Scissor scissor;
    int kind;  // of the program that draws it
  };
  struct Program {
    GLuint id = 0;
    GLint viewport = -1;
    GLint texture = -1;
  };
  static constexpr int kProgramKinds = 3;
  struct QuadShape {
    ScreenRect rect;
    float rotation = 0.0f;
    float radius = 0.0f;
    int mode = 0;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    bool fromEnd = false;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    // Half a texel inside the sprite's part of its texture, so bilinear filtering never
    // reaches a neighbour on the same sheet.
    float bounds[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Color color;
  };

  void addQuad(const QuadShape& q, GLuint texture, const Scissor& scissor);
  void addCommandQuad(const UiDrawCommand& command, TextureCache& textures, const Scissor& scissor);
  void addText(const UiDrawList& list, const UiDrawCommand& command, FontLibrary& fonts,
               const Scissor& scissor);
  [[nodiscard]] GLuint atlasTexture(const GlyphAtlas& atlas);
  void ensureIndices(int quads);

  std::array<Program, kProgramKinds> programs_{};
  GLuint vao_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLuint white_ = 0;
  std::size_t vertexCapacity_ = 0;
  int indexQuads_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<std::uint32_t> indexScratch_;
  TextLayout layout_;
  std::unordered_map<const GlyphAtlas*, GLuint> atlasTextures_;
};

}  // namespace engine::gl
