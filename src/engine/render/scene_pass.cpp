/*
 * Draws the scene's visible surfaces with one of two shader programs made from the same sources,
 * the cheap one switched on by a define. Each draw() rebuilds two lists of items, sorts them, sets
 * the uniforms the whole frame shares, then sends each item through drawItem(), which sets what
 * differs per surface. Opaque items go first with depth writes on, so the transparent ones that
 * follow are hidden where something solid is in front. The lists are members only to keep their
 * memory between frames; their pointers are meant for the current call alone. The context must be
 * current for every call, destruction included.
 */
#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/visible_items.h"

namespace engine::gl {

namespace {

// The cheap variant (CHEAP_SHADING) lights each vertex instead of each pixel, for both
// faces, so the fragment only picks a side and blends: a fraction of the cost per pixel on
// a software renderer, at the price of broader highlights.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

#ifdef CHEAP_SHADING
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec2 uSpecular;
out vec4 vLight;  // diffuse and highlight of the front face, then of the back face

vec2 lightOf(vec3 n, vec3 toLight, vec3 toEye) {
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 halfway = normalize(toLight + toEye);
  float highlight = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), uSpecular.y) * uSpecular.x : 0.0;
  return vec2(diffuse, highlight);
}
#endif

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProjection * world;
#ifdef CHEAP_SHADING
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCameraPosition - world.xyz);
  vLight = vec4(lightOf(n, -uLightDirection, toEye), lightOf(-n, -uLightDirection, toEye));
#endif
}
)";

// Blinn-Phong: ambient + one directional light, highlight only on the lit side.
const char* kFragmentShader = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec4 uBaseColor;
uniform vec2 uSpecular;
uniform int uTextured;
uniform int uUnlit;
uniform sampler2D uTexture;

#ifdef CHEAP_SHADING
in vec4 vLight;
#endif

out vec4 fragColor;

void main() {
  vec4 albedo = uBaseColor * vColor;
  if (uTextured != 0) albedo *= texture(uTexture, vUv);
  if (uUnlit != 0) {
    fragColor = albedo;
    return;
  }
#ifdef CHEAP_SHADING
  vec2 light = gl_FrontFacing ? vLight.xy : vLight.zw;
  float diffuse = light.x;
  float highlight = light.y;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toLight = -uLightDirection;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  vec3 halfway = normalize(toLight + toEye);
  float highlight = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), uSpecular.y) * uSpecular.x : 0.0;
#endif
  vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * highlight;
  fragColor = vec4(lit, albedo.a);
}
)";

// Drops alpha: the ambient and light colours only scale or add to a surface's colour, and the
// shader takes alpha from the surface itself.
Vector3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

ScenePass::~ScenePass() {
  for (const Program& p : programs_) {
    if (p.id != 0) glDeleteProgram(p.id);
  }
}

Status ScenePass::init(bool cheapShading) {
  opaque_.reserve(256);
  transparent_.reserve(64);
  return ensureProgram(cheapShading);
}

// Builds a variant once and returns at once on later calls, so draw() can ask every frame. Slot 0
// is full shading and slot 1 is cheap.
Status ScenePass::ensureProgram(bool cheapShading) {
  Program& p = programs_[cheapShading ? 1 : 0];
  if (p.id != 0) return Status::success();
  Status status =
      buildProgram(cheapShading ? "scene (cheap shading)" : "scene", kVertexShader, kFragmentShader,
                   p.id, cheapShading ? "#define CHEAP_SHADING 1\n" : "");
  if (!status) return status;
  // Locations belong to one linked program, so each variant keeps its own set. A uniform that the
  // linked program doesn't use gets -1, which the glUniform calls ignore.
  p.uViewProjection = glGetUniformLocation(p.id, "uViewProjection");
  p.uModel = glGetUniformLocation(p.id, "uModel");
  p.uNormalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
  p.uCameraPosition = glGetUniformLocation(p.id, "uCameraPosition");
  p.uAmbient = glGetUniformLocation(p.id, "uAmbient");
  p.uLightDirection = glGetUniformLocation(p.id, "uLightDirection");
  p.uLightColor = glGetUniformLocation(p.id, "uLightColor");
  p.uBaseColor = glGetUniformLocation(p.id, "uBaseColor");
  p.uUvTransform = glGetUniformLocation(p.id, "uUvTransform");
  p.uSpecular = glGetUniformLocation(p.id, "uSpecular");
  p.uTextured = glGetUniformLocation(p.id, "uTextured");
  p.uUnlit = glGetUniformLocation(p.id, "uUnlit");
  p.uTexture = glGetUniformLocation(p.id, "uTexture");
  return Status::success();
}

void ScenePass::draw(const Scene& scene, const Camera& camera, float aspect,
                     const RenderSettings& settings, bool cheapShading, MeshCache& meshes,
                     TextureCache& textures, ScenePassStats& stats) {
  // A variant the driver refused leaves the other one to draw with.
  if (!ensureProgram(cheapShading)) cheapShading = !cheapShading;
  const Program& p = programs_[cheapShading ? 1 : 0];
  // With neither variant available, the stats are left as passed in. The renderer passes zeros, so
  // it treats the frame as an empty scene and still draws the UI.
  if (p.id == 0) return;
  opaque_.clear();
  transparent_.clear();
  const Vector3 eye = camera.position();
  const Vector3 forward = camera.forward();
  // Collects the items and also yields the frame's light, which may be null.
  const Light* light = forEachVisible(scene, [&](const VisibleItem& visible) {
    const GpuMesh* gpu = meshes.get(*visible.renderer->mesh);
    // A surface without a GPU mesh is left out of the lists, and so out of the drawn counts too.
    if (gpu == nullptr) return;
    // The fourth column of the model matrix is the surface's origin. Depth is that point's
    // distance along the view direction: with the eye at z = -10 looking along +z, an origin at z
    // = 5 gives 15. A large surface is therefore sorted by its origin, not by its nearest part.
    const Vector3 centre(visible.model[3]);
    const Item item{visible.renderer, gpu, visible.model, dot(centre - eye, forward),
                    visible.mirrored};
    (visible.renderer->material.transparent ? transparent_ : opaque_).push_back(item);
  });
  // Nearest first lets the depth test skip hidden fragments; transparent surfaces must
  // blend over what lies behind them, so farthest first within their order.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Item& a, const Item& b) { return a.depth < b.depth; });
  // renderOrder outranks depth: order 0 at depths 5 and 9 and order 1 at depth 20 are drawn as 9,
  // 5, 20. std::sort promises no order between ties, so surfaces that share a depth need different
  // renderOrder values to blend predictably.
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    const int oa = a.renderer->material.renderOrder;
    const int ob = b.renderer->material.renderOrder;
    return oa != ob ? oa < ob : a.depth > b.depth;
  });

  glUseProgram(p.id);
  const Matrix4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
  glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(p.uCameraPosition, 1, glm::value_ptr(eye));
  const Vector3 ambient = rgb(settings.ambient);
  glUniform3fv(p.uAmbient, 1, glm::value_ptr(ambient));
  // Without a light, the zero colour cancels both the diffuse and highlight terms and leaves
  // ambient alone; the downward direction merely fills the uniform. A negative intensity is raised
  // to 0, so a light can't subtract brightness.
  const Vector3 lightDirection = light != nullptr ? light->direction() : Vector3(0, -1, 0);
  const Vector3 lightColor =
      light != nullptr ? rgb(light->color) * std::max(light->intensity, 0.0f) : Vector3(0.0f);
  glUniform3fv(p.uLightDirection, 1, glm::value_ptr(lightDirection));
  glUniform3fv(p.uLightColor, 1, glm::value_ptr(lightColor));
  // The sampler reads unit 0, and making that unit active here is what lets drawItem() bind
  // textures without choosing a unit.
  glUniform1i(p.uTexture, 0);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a surface drawn later at exactly the same depth show over the earlier one.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const Item& item : opaque_) drawItem(p, item, textures);

  glEnable(GL_BLEND);
  // Alpha uses GL_ONE for its source so that coverage adds up: alpha 0.5 over an opaque 1.0 gives
  // 0.5 + 0.5 = 1.0, where the colour factors would give 0.75 and leave the frame partly
  // see-through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still tested against the opaque depth but don't write their own, so
  // one can't cut out another.
  glDepthMask(GL_FALSE);
  for (const Item& item : transparent_) drawItem(p, item, textures);
  // The depth mask also governs glClear, and the renderer may clear once more in this same frame
  // before the UI.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Unbinding keeps later index buffer bindings from changing the last mesh's vertex array.
  glBindVertexArray(0);
  stats.opaqueDrawn = int(opaque_.size());
  stats.transparentDrawn = int(transparent_.size());
}

// Sets every per-surface state and uniform each time, so nothing carries over from the previous
// item. It relies on draw() having made the program current and texture unit 0 active.
void ScenePass::drawItem(const Program& p, const Item& item, TextureCache& textures) {
  const Material& m = item.renderer->material;
  if (m.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  // Meshes wind clockwise seen from outside in the left-handed world (see mesh.h); the
  // view's mirror keeps that clockwise on screen, and a mirroring model matrix flips it.
  glFrontFace(item.mirrored ? GL_CCW : GL_CW);
  // Normals need the inverse transpose to stay perpendicular under uneven scaling. Scaling x by 2
  // turns the normal (1, 1, 0) into (0.5, 1, 0), still at right angles to the stretched edge (2,
  // -1, 0). The shader normalises the length.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
  glUniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix3fv(p.uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4f(p.uBaseColor, m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a);
  glUniform4f(p.uUvTransform, m.uvScale.x, m.uvScale.y, m.uvOffset.x, m.uvOffset.y);
  // A negative strength would darken the lit side, and an exponent of at least 1 keeps pow()
  // defined when its base is 0.
  glUniform2f(p.uSpecular, std::max(m.specularStrength, 0.0f), std::max(m.shininess, 1.0f));
  glUniform1i(p.uUnlit, m.unlit ? 1 : 0);
  // No texture, or one the cache returns 0 for, falls back to the base and vertex colours instead
  // of sampling whatever was bound last.
  const GLuint texture = m.texture != nullptr ? textures.get(*m.texture) : 0;
  glUniform1i(p.uTextured, texture != 0 ? 1 : 0);
  if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(item.mesh->vao);
  // The null pointer is an offset of 0 into the index buffer recorded in the vertex array, not an
  // address.
  glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::gl
