/*
 * Turns a pair of GLSL sources into a linked GL program, stopping at the first stage that fails.
 * Zero marks failure throughout, since GL never gives that name to a shader or program, and error
 * is written only on failure.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

namespace engine {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string("a shader failed to compile: ") + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

unsigned BuildShaderProgram(const char* vertex, const char* fragment, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (vs == 0) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go when the program does, so the caller
  // has just one name to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  char log[1024] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  error = std::string("a shader program failed to link: ") + log;
  glDeleteProgram(program);
  return 0;
}

}  // namespace engine
