#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine::gl {

namespace {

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

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProjection * world;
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

out vec4 fragColor;

void main() {
  vec4 albedo = uBaseColor * vColor;
  if (uTextured != 0) albedo *= texture(uTexture, vUv);
  if (uUnlit != 0) {
    fragColor = albedo;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toLight = -uLightDirection;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  vec3 halfway = normalize(toLight + toEye);
  float highlight = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), uSpecular.y) * uSpecular.x : 0.0;
  vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * highlight;
  fragColor = vec4(lit, albedo.a);
}
)";

Vector3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

ScenePass::~ScenePass() {
  if (program_ != 0) glDeleteProgram(program_);
}

Status ScenePass::init() {
  Status status = buildProgram("scene", kVertexShader, kFragmentShader, program_);
  if (!status) return status;
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uModel_ = glGetUniformLocation(program_, "uModel");
  uNormalMatrix_ = glGetUniformLocation(program_, "uNormalMatrix");
  uCameraPosition_ = glGetUniformLocation(program_, "uCameraPosition");
  uAmbient_ = glGetUniformLocation(program_, "uAmbient");
  uLightDirection_ = glGetUniformLocation(program_, "uLightDirection");
  uLightColor_ = glGetUniformLocation(program_, "uLightColor");
  uBaseColor_ = glGetUniformLocation(program_, "uBaseColor");
  uUvTransform_ = glGetUniformLocation(program_, "uUvTransform");
  uSpecular_ = glGetUniformLocation(program_, "uSpecular");
  uTextured_ = glGetUniformLocation(program_, "uTextured");
  uUnlit_ = glGetUniformLocation(program_, "uUnlit");
  uTexture_ = glGetUniformLocation(program_, "uTexture");
  opaque_.reserve(256);
  transparent_.reserve(64);
  return Status::success();
}

void ScenePass::draw(const Scene& scene, const Camera& camera, float aspect,
                     const RenderSettings& settings, MeshCache& meshes, TextureCache& textures,
                     ScenePassStats& stats) {
  opaque_.clear();
  transparent_.clear();
  const Vector3 eye = camera.position();
  const Vector3 forward = camera.forward();
  const Light* light = nullptr;
  for (const auto& object : scene.objects()) {
    int activity = -1;  // asked of the hierarchy only for objects with something to draw
    Matrix4 model(1.0f);
    float determinant = 0.0f;
    for (const auto& component : object->components()) {
      if (!component->enabled()) continue;
      const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
      const auto* objectLight =
          light == nullptr ? dynamic_cast<const Light*>(component.get()) : nullptr;
      if (renderer == nullptr && objectLight == nullptr) continue;
      if (activity < 0) {
        activity = object->activeInHierarchy() ? 1 : 0;
        if (activity == 1) {
          model = object->localToWorldMatrix();
          determinant = glm::determinant(glm::mat3(model));
        }
      }
      if (activity == 0) break;
      if (objectLight != nullptr) light = objectLight;
      if (renderer == nullptr || renderer->mesh == nullptr) continue;
      // A collapsed scale has no surface to see (and no normal matrix).
      if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12f) continue;
      const GpuMesh* gpu = meshes.get(*renderer->mesh);
      if (gpu == nullptr) continue;
      const Vector3 centre(model[3]);
      const Item item{renderer, gpu, model, dot(centre - eye, forward), determinant < 0.0f};
      (renderer->material.transparent ? transparent_ : opaque_).push_back(item);
    }
  }
  // Nearest first lets the depth test skip hidden fragments; transparent surfaces must
  // blend over what lies behind them, so farthest first within their order.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Item& a, const Item& b) { return a.depth < b.depth; });
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    const int oa = a.renderer->material.renderOrder;
    const int ob = b.renderer->material.renderOrder;
    return oa != ob ? oa < ob : a.depth > b.depth;
  });

  glUseProgram(program_);
  const Matrix4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uCameraPosition_, 1, glm::value_ptr(eye));
  const Vector3 ambient = rgb(settings.ambient);
  glUniform3fv(uAmbient_, 1, glm::value_ptr(ambient));
  const Vector3 lightDirection = light != nullptr ? light->direction() : Vector3(0, -1, 0);
  const Vector3 lightColor =
      light != nullptr ? rgb(light->color) * std::max(light->intensity, 0.0f) : Vector3(0.0f);
  glUniform3fv(uLightDirection_, 1, glm::value_ptr(lightDirection));
  glUniform3fv(uLightColor_, 1, glm::value_ptr(lightColor));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const Item& item : opaque_) drawItem(item, textures);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Item& item : transparent_) drawItem(item, textures);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  stats.opaqueDrawn = int(opaque_.size());
  stats.transparentDrawn = int(transparent_.size());
}

void ScenePass::drawItem(const Item& item, TextureCache& textures) {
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
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4f(uBaseColor_, m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a);
  glUniform4f(uUvTransform_, m.uvScale.x, m.uvScale.y, m.uvOffset.x, m.uvOffset.y);
  glUniform2f(uSpecular_, std::max(m.specularStrength, 0.0f), std::max(m.shininess, 1.0f));
  glUniform1i(uUnlit_, m.unlit ? 1 : 0);
  const GLuint texture = m.texture != nullptr ? textures.get(*m.texture) : 0;
  glUniform1i(uTextured_, texture != 0 ? 1 : 0);
  if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(item.mesh->vao);
  glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::gl
