/*
 * Draws a UI command list with OpenGL by turning sprites, plain rectangles and glyphs into quads.
 * Each draw first rebuilds the vertices and batches on the CPU, then uploads the vertices in one
 * go and issues one indexed draw per batch. A quad joins the last batch when scissor, program and
 * texture agree, so overlapping elements keep their list order. Initialisation must succeed before
 * drawing, and both need the current GL context, as does destruction. Index data and glyph
 * textures persist between frames.
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl_program.h"

namespace engine::gl {

namespace {

// A quad is solid (mode 0, the default of QuadShape::mode), a sprite or text.
constexpr int kModeSprite = 1;
// The mode reaches the fragment shader as a float in vShape.w and is compared with literal 1 and 2
// there, so both sides must change together.
constexpr int kModeText = 2;

// The programs, by the quads they draw (UI_KIND in the fragment shader).
constexpr int kSolidKind = 0;
// Kinds index programs_ directly and must match the order of the defines in init().
constexpr int kTextKind = 1;
constexpr int kAnyKind = 2;

// The attribute locations must match the attribute() calls in init(). The flat outputs are the
// same at all four corners of a quad, so it does not matter which vertex supplies them.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
layout(location = 6) in vec4 aUvBounds;

uniform vec2 uViewport;

out vec2 vLocal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vUvBounds;

void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vFill = aFill;
  vUvBounds = aUvBounds;
  // Window pixels with a top-left origin to clip space.
  gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0,
                     0.0, 1.0);
}
)";

// Fill tests run on the unrotated position within the rect, so a rotated meter fills along
// its own axis. Radial fill starts at 12 o'clock and runs clockwise on screen. Quads and
// sprites reach a pixel beyond their rect, and their coverage comes from the distance to
// the (rounded) rect: edges at whole pixels come out exact, others (rotated, fractional)
// antialiased. Text quads are the glyph bitmaps themselves.
const char* kFragmentShader = R"(
in vec2 vLocal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vUvBounds;

uniform sampler2D uTexture;

out vec4 fragColor;

float roundedBoxDistance(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + vec2(radius);
  return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
}

// UI_KIND picks the program: 0 solid quads, 1 text, 2 anything (sprites, fills). A software
// rasteriser runs both sides of every branch, so each kind leaves out what it never needs:
// a solid quad samples no texture, and neither it nor text computes a fill.
void main() {
  vec2 halfSize = vShape.xy;
  vec4 color = vColor;
#if UI_KIND == 0
  color.a *= clamp(0.5 - roundedBoxDistance(vLocal, halfSize, vShape.z), 0.0, 1.0);
#elif UI_KIND == 1
  color.a *= texture(uTexture, vUv).r;
#else
  int mode = int(vShape.w + 0.5);
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  bool fromEnd = vFill.z > 0.5;
  if (method != 0) {
    float t;
    if (method == 1) {
      t = (vLocal.x + halfSize.x) / (2.0 * halfSize.x);
    } else if (method == 2) {
      t = (halfSize.y - vLocal.y) / (2.0 * halfSize.y);
    } else {
      t = atan(vLocal.x, -vLocal.y) / 6.28318530718;
      if (t < 0.0) t += 1.0;
    }
    if (fromEnd) t = 1.0 - t;
    if (t > amount) discard;
  }
  if (mode == 2) {
    color.a *= texture(uTexture, vUv).r;
  } else {
    color.a *= clamp(0.5 - roundedBoxDistance(vLocal, halfSize, vShape.z), 0.0, 1.0);
    if (mode == 1) color *= texture(uTexture, clamp(vUv, vUvBounds.xy, vUvBounds.zw));
  }
#endif
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

// Clamping first keeps out-of-range colours from wrapping round; adding 0.5 rounds to nearest, so
// 0.5 becomes 128.
std::uint8_t toByte(float v) { return std::uint8_t(clamp01(v) * 255.0f + 0.5f); }

// Lets draw() drop NaN and infinite rectangles before clip edges are converted to int, which is
// undefined for such values.
bool finite(const ScreenRect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

}  // namespace

// GL ignores the name 0 when deleting, so members that init() never reached, and glyph textures
// recorded as 0, need no special case.
UiPass::~UiPass() {
  for (const Program& program : programs_) {
    if (program.id != 0) glDeleteProgram(program.id);
  }
  glDeleteVertexArrays(1, &vao_);
  const GLuint buffers[] = {vertexBuffer_, indexBuffer_};
  glDeleteBuffers(2, buffers);
  glDeleteTextures(1, &white_);
  for (auto& [atlas, texture] : atlasTextures_) glDeleteTextures(1, &texture);
}

// Builds the programs before any buffer, so a shader failure returns with only programs to
// release, which the destructor does.
Status UiPass::init() {
  constexpr const char* kKindDefines[kProgramKinds] = {
      "#define UI_KIND 0\n", "#define UI_KIND 1\n", "#define UI_KIND 2\n"};
  for (int k = 0; k < kProgramKinds; ++k) {
    Program& program = programs_[std::size_t(k)];
    Status status =
        buildProgram("ui", kVertexShader, kFragmentShader, program.id, kKindDefines[k]);
    if (!status) return status;
    program.viewport = glGetUniformLocation(program.id, "uViewport");
    program.texture = glGetUniformLocation(program.id, "uTexture");
  }

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  // The vertex array object records the buffer bound at each glVertexAttribPointer call, as well
  // as the index buffer binding, so both buffers must be bound before the attributes are set up.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto stride = GLsizei(sizeof(Vertex));
  auto attribute = [&](GLuint location, GLint count, GLenum type, GLboolean normalise,
                       std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, type, normalise, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
  attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, local));
  attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
  // Normalised, so the bytes 0 to 255 arrive in the shader as 0 to 1.
  attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
  attribute(4, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, shape));
  attribute(5, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, fill));
  attribute(6, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, uvBounds));
  glBindVertexArray(0);

  // Quads that sample nothing still need a texture bound; white leaves their colour be.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  vertices_.reserve(4 * 1024);
  batches_.reserve(64);
  ensureIndices(1024);
  return Status::success();
}

// Grows the index buffer to hold at least this many quads and never shrinks it. Doubling keeps
// rebuilds rare: asking for 1500 after 1024 builds 2048. The indices depend only on the quad
// number, so they stay valid from frame to frame.
void UiPass::ensureIndices(int quads) {
  if (quads <= indexQuads_) return;
  const int count = std::max(quads, indexQuads_ * 2);
  indexScratch_.resize(std::size_t(count) * 6);
  for (int q = 0; q < count; ++q) {
    const auto base = std::uint32_t(q * 4);
    // Two triangles sharing a diagonal: quad 2 owns vertices 8 to 11 and gets 8, 9, 10, 10, 11, 8.
    // This relies on addQuad() pushing its corners in order around the rectangle.
    const std::uint32_t pattern[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
    std::copy(pattern, pattern + 6, indexScratch_.begin() + q * 6);
  }
  // The index buffer binding belongs to the vertex array object; binding vao_ first keeps another
  // one from being altered.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexScratch_.size() * sizeof(std::uint32_t)),
               indexScratch_.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexQuads_ = count;
}

// Uploads an atlas on first use and caches its texture by address, so an atlas must keep its
// address and pixels while this pass uses it. One with no area or too large for the driver stays
// cached as 0 and is not tried again.
GLuint UiPass::atlasTexture(const GlyphAtlas& atlas) {
  auto [it, inserted] = atlasTextures_.try_emplace(&atlas, 0);
  if (!inserted) return it->second;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (atlas.width <= 0 || atlas.height <= 0 || atlas.width > maxSize || atlas.height > maxSize) {
    return 0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed single bytes. With the default alignment of 4, an atlas 101 pixels
  // wide would be read as if each row took 104 bytes, skewing the glyphs.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.alpha.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  it->second = texture;
  return texture;
}

// Appends four vertices and either extends the last batch or opens a new one. Batches therefore
// cover consecutive quads, which lets draw() address each by its first quad and count.
void UiPass::addQuad(const QuadShape& q, GLuint texture, const Scissor& scissor) {
  const float hw = q.rect.width * 0.5f;
  const float hh = q.rect.height * 0.5f;
  const float cx = q.rect.x + hw;
  const float cy = q.rect.y + hh;
  float cosA = 1.0f, sinA = 0.0f;
  if (q.rotation != 0.0f && std::isfinite(q.rotation)) {
    // Clockwise on a screen whose y axis points down.
    cosA = std::cos(degToRad(q.rotation));
    sinA = std::sin(degToRad(q.rotation));
  }
  // Any fill needs the general program, even on an untextured quad, since the other two compute no
  // fill.
  const int kind = q.fill != FillMethod::None ? kAnyKind
                   : q.mode == kModeText       ? kTextKind
                   : q.mode == 0               ? kSolidKind
                                               : kAnyKind;
  Batch* batch = batches_.empty() ? nullptr : &batches_.back();
  // Texture 0 is compatible with any other: a filled plain quad followed by a sprite can share a
  // batch, which then takes the sprite's texture. Only the last batch is considered, because
  // joining an earlier one would change the drawing order.
  const bool fits = batch != nullptr && batch->scissor == scissor && batch->kind == kind &&
                    (texture == 0 || batch->texture == 0 || batch->texture == texture);
  if (!fits) {
    batches_.push_back({texture, int(vertices_.size() / 4), 0, scissor, kind});
    batch = &batches_.back();
  }
  if (batch->texture == 0) batch->texture = texture;
  ++batch->quadCount;

  // Quads reach one pixel past their rect so the shader can antialias the edge.
  const float margin = q.mode == kModeText ? 0.0f : 1.0f;
  const float ex = hw + margin;
  const float ey = hh + margin;
  const float locals[4][2] = {{-ex, -ey}, {ex, -ey}, {ex, ey}, {-ex, ey}};
  // The radius cannot exceed half the shorter side: a 100 x 20 rectangle asking for 50 gets 10.
  const float radius = std::min({std::max(q.radius, 0.0f), hw, hh});
  // Texture coordinates per pixel, so the margin extrapolates past the sprite's edge. For a 20
  // pixel wide quad with u from 0 to 1, the step is 0.05 and the left corner gets -0.05; the
  // shader clamps it to the bounds.
  const float du = hw > 0.0f ? (q.u1 - q.u0) / (2.0f * hw) : 0.0f;
  const float dv = hh > 0.0f ? (q.v1 - q.v0) / (2.0f * hh) : 0.0f;
  for (int i = 0; i < 4; ++i) {
    const float lx = locals[i][0];
    const float ly = locals[i][1];
    Vertex v;
    v.position[0] = cx + lx * cosA - ly * sinA;
    v.position[1] = cy + lx * sinA + ly * cosA;
    v.local[0] = lx;
    v.local[1] = ly;
    v.uv[0] = q.u0 + (lx + hw) * du;
    v.uv[1] = q.v0 + (ly + hh) * dv;
    v.color[0] = toByte(q.color.r);
    v.color[1] = toByte(q.color.g);
    v.color[2] = toByte(q.color.b);
    v.color[3] = toByte(q.color.a);
    v.shape[0] = hw;
    v.shape[1] = hh;
    v.shape[2] = radius;
    v.shape[3] = float(q.mode);
    v.fill[0] = float(int(q.fill));
    // The shader takes 1 as horizontal, 2 as vertical and any other non-zero value as radial, so
    // the numbering of FillMethod has to agree.
    v.fill[1] = q.fillAmount;
    v.fill[2] = q.fromEnd ? 1.0f : 0.0f;
    v.fill[3] = 0.0f;
    std::copy(q.bounds, q.bounds + 4, v.uvBounds);
    vertices_.push_back(v);
  }
}

// Turns a non-text command into one quad. When there is no sprite, or the cache returns 0 for its
// texture, the quad stays in mode 0 and shows the plain colour.
void UiPass::addCommandQuad(const UiDrawCommand& c, TextureCache& textures,
                            const Scissor& scissor) {
  QuadShape q;
  q.rect = c.rect;
  q.rotation = c.rotation;
  q.radius = std::isfinite(c.cornerRadius) ? c.cornerRadius : 0.0f;
  q.fill = c.fill;
  q.fillAmount = std::isfinite(c.fillAmount) ? clamp01(c.fillAmount) : 1.0f;
  q.fromEnd = c.fillFromEnd;
  q.color = c.color;
  if (q.fill != FillMethod::None && q.fillAmount <= 0.0f) return;
  // Unknown methods become an unfilled quad here; the shader would otherwise treat them as radial.
  if (q.fill != FillMethod::Horizontal && q.fill != FillMethod::Vertical &&
      q.fill != FillMethod::Radial360) {
    q.fill = FillMethod::None;
  }
  GLuint texture = 0;
  if (c.sprite != nullptr && c.sprite->texture != nullptr) {
    const Texture& t = *c.sprite->texture;
    texture = textures.get(t);
    if (texture != 0) {
      q.mode = kModeSprite;
      const int x = clamp(c.sprite->x, 0, t.width());
      const int y = clamp(c.sprite->y, 0, t.height());
      // A size of 0 or less means the rest of the texture. Larger parts are cut at its edge: x =
      // 48 and width 32 in a 64 pixel texture leave 16.
      const int w = c.sprite->width > 0 ? std::min(c.sprite->width, t.width() - x) : t.width() - x;
      const int h =
          c.sprite->height > 0 ? std::min(c.sprite->height, t.height() - y) : t.height() - y;
      q.u0 = float(x) / float(t.width());
      q.v0 = float(y) / float(t.height());
      q.u1 = float(x + w) / float(t.width());
      q.v1 = float(y + h) / float(t.height());
      const float halfU = 0.5f / float(t.width());
      const float halfV = 0.5f / float(t.height());
      // For x = 16 and width 16 in a 64 pixel texture, u runs from 0.25 to 0.5 and the bounds from
      // 0.2578125 to 0.4921875. Taking min and max keeps them in order when the part is narrower
      // than one texel.
      q.bounds[0] = std::min(q.u0 + halfU, q.u1 - halfU);
      q.bounds[1] = std::min(q.v0 + halfV, q.v1 - halfV);
      q.bounds[2] = std::max(q.u0 + halfU, q.u1 - halfU);
      q.bounds[3] = std::max(q.v0 + halfV, q.v1 - halfV);
    }
  }
  addQuad(q, texture, scissor);
}

void UiPass::addText(const UiDrawList& list, const UiDrawCommand& c, FontLibrary& fonts,
                     const Scissor& scissor) {
  // The run range comes from the command, so a start outside the list drops the text and the count
  // below is cut to the runs that exist.
  if (c.runCount <= 0 || c.firstRun < 0 || std::size_t(c.firstRun) >= list.runs.size()) return;
  const std::size_t count =
      std::min(std::size_t(c.runCount), list.runs.size() - std::size_t(c.firstRun));
  float scale = 1.0f;
  const GlyphAtlas* atlas = fonts.atlas(c.fontSize, c.bold, scale);
  if (atlas == nullptr) return;
  const GLuint texture = atlasTexture(*atlas);
  if (texture == 0) return;
  TextBox box;
  box.rect = c.rect;
  box.scale = scale;
  box.wrap = c.wrap;
  box.align = c.align;
  box.valign = c.valign;
  box.alpha = std::isfinite(c.alpha) ? c.alpha : 1.0f;
  // layout_ is shared by all text commands and overwritten by each, so its glyphs must be turned
  // into quads before the next call.
  layout_.layout(*atlas, std::span<const TextRun>(list.runs.data() + c.firstRun, count), box);
  for (const PlacedGlyph& g : layout_.glyphs()) {
    QuadShape q;
    q.rect = {g.x, g.y, g.width, g.height};
    q.mode = kModeText;
    q.u0 = g.u0;
    q.v0 = g.v0;
    q.u1 = g.u1;
    q.v1 = g.v1;
    q.color = g.color;
    addQuad(q, texture, scissor);
  }
}

// Rebuilds everything from the list on each call; clearing the vectors keeps their capacity for
// the next frame.
void UiPass::draw(const UiDrawList& list, int width, int height, TextureCache& textures,
                  FontLibrary& fonts, UiPassStats& stats) {
  vertices_.clear();
  batches_.clear();
  for (const UiDrawCommand& c : list.commands) {
    if (!finite(c.rect) || !finite(c.clip)) continue;
    Scissor scissor;
    const ScreenRect& clip = c.clip;
    // An all-zero clip is the default of a command that sets none: nothing is clipped.
    if (clip.x != 0.0f || clip.y != 0.0f || clip.width != 0.0f || clip.height != 0.0f) {
      // Edges round outwards so partly covered pixels stay visible, and are then limited to the
      // window.
      const int left = std::max(0, int(std::floor(clip.x)));
      const int top = std::max(0, int(std::floor(clip.y)));
      const int right = std::min(width, int(std::ceil(clip.x + clip.width)));
      const int bottom = std::min(height, int(std::ceil(clip.y + clip.height)));
      if (right <= left || bottom <= top) continue;
      // GL counts scissor rows from the bottom: in a window 600 high, a clip from y = 100 to 150
      // starts at 600 - 150 = 450.
      scissor = {left, height - bottom, right - left, bottom - top, true};
    }
    // Text skips the size test because a box without width is valid for it: the layout then does
    // not wrap.
    if (c.kind == UiDrawCommand::Kind::Text) {
      addText(list, c, fonts, scissor);
    } else if (c.rect.width > 0.0f && c.rect.height > 0.0f && c.color.a > 0.0f) {
      addCommandQuad(c, textures, scissor);
    }
  }
  // Set before the early return, so an empty list reports zero instead of the previous frame's
  // numbers.
  stats.quads = int(vertices_.size() / 4);
  stats.draws = int(batches_.size());
  if (vertices_.empty()) return;

  // Must come before the vertex array is bound, because it may unbind it when it grows the buffer.
  ensureIndices(int(vertices_.size() / 4));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  // Storage at least doubles when it is too small and is reused otherwise; the upload below then
  // fills only the part in use.
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());

  // Uniform values belong to a program, so each one needs the viewport even if only some are used
  // this frame.
  for (const Program& program : programs_) {
    glUseProgram(program.id);
    glUniform2f(program.viewport, float(width), float(height));
    glUniform1i(program.texture, 0);
  }
  int kindInUse = -1;
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of one so coverage accumulates as a + d * (1 - a); a destination
  // that is already opaque stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Batch& b : batches_) {
    if (b.kind != kindInUse) {
      glUseProgram(programs_[std::size_t(b.kind)].id);
      kindInUse = b.kind;
    }
    if (b.scissor.enabled) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(b.scissor.x, b.scissor.y, b.scissor.width, b.scissor.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture != 0 ? b.texture : white_);
    // With an index buffer bound, the last argument is a byte offset into it: first quad 10 starts
    // at 10 * 6 * 4 = 240.
    glDrawElements(
        GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(std::size_t(b.firstQuad) * 6 * sizeof(std::uint32_t)));
  }
  // Depth testing and face culling stay disabled, and the last program and texture stay bound, so
  // whatever draws next has to set those itself.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine::gl
