#pragma once
// Compiling and linking the renderer's shaders (internal to the renderer).

#include "engine/render/gl_api.h"

#include "engine/render/status.h"

namespace engine::gl {

// Shader sources are written once for desktop GL 3.3 core and GLES 3.0: they carry no
// #version line; the right one (and a default float precision on GLES) is put in front.
// defines (may be empty) goes right after that header, into both stages.
// On failure program is 0 and the status carries the driver's log.
[[nodiscard]] Status buildProgram(const char* name, const char* vertexSource,
                                  const char* fragmentSource, GLuint& program,
                                  const char* defines = "");

}  // namespace engine::gl
