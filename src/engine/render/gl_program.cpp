/*
 * Turns a vertex and a fragment source into a linked program, for desktop OpenGL or ES alike. Each
 * stage is compiled from three strings: a header picked from the current context, the caller's
 * defines and the source itself. The first stage that fails ends the build, its shader objects are
 * deleted, and the driver's log travels back in the Status. A context must be current throughout.
 */
#include "engine/render/gl_program.h"

#include <string>

namespace engine::gl {

namespace {

const char* versionHeader() {
  return isDesktopContext() ? "#version 330 core\n"
                               : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports includes the terminating zero. At least one byte is kept for an empty
  // log, and returning through c_str() cuts the string at the terminator.
  std::string log(std::size_t(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
  return log.c_str();
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(std::size_t(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
  return log.c_str();
}

GLuint compile(GLenum type, const char* defines, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  // #version has to come before any other code, so the header leads. GL joins the strings with
  // nothing between them, so defines must bring its own line breaks.
  const char* parts[] = {versionHeader(), defines, source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = shaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Status buildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    GLuint& program, const char* defines) {
  program = 0;
  std::string error;
  const GLuint vs = compile(GL_VERTEX_SHADER, defines, vertexSource, error);
  if (vs == 0) return Status::failure(std::string(name) + " vertex shader: " + error);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, defines, fragmentSource, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return Status::failure(std::string(name) + " fragment shader: " + error);
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked here and goes when the program does, so this serves both
  // link outcomes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = programLog(p);
    glDeleteProgram(p);
    return Status::failure(std::string(name) + " program: " + log);
  }
  program = p;
  return Status::success();
}

}  // namespace engine::gl
