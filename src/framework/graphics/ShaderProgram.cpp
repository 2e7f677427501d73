/*
 * Builds a GL ES 2 program from vertex and fragment source and owns its handle. The constructor
 * compiles both stages, then links them; a failure throws ShaderError with GL's info log after
 * deleting what had been created. A program_ of 0 means that nothing is held, so the destructor
 * can run after an explicit dispose.
 */
#include "framework/graphics/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <vector>

namespace fw {

namespace {

// The info log of a shader or program: getIv/getLog are the matching GL
// queries (glGetShaderiv/glGetShaderInfoLog or the program pair).
template <typename GetIv, typename GetLog>
std::string infoLog(GLuint object, GetIv getIv, GetLog getLog) {
  // GL counts the closing null in this length and reports 0 when there is no log, so the buffer
  // has at least one zeroed char and reads as a terminated string.
  GLint length = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

GLuint compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  if (shader == 0) throw ShaderError("cannot create a shader (no GL context?)");
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    throw ShaderError("shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& vertexSource, const std::string& fragmentSource) {
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // A constructor that throws runs no destructor, and compile deletes only its own shader, so
    // the vertex shader has to be deleted here.
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // While attached, the shaders are only marked for deletion; GL frees them together with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = infoLog(program_, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program_);
    program_ = 0;
    throw ShaderError("shader program does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() { dispose(); }

int ShaderProgram::attribute(const char* name) const { return glGetAttribLocation(program_, name); }

int ShaderProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void ShaderProgram::bind() const { glUseProgram(program_); }

void ShaderProgram::dispose() {
  if (program_ != 0) {
    glDeleteProgram(program_);
    program_ = 0;
  }
}

}  // namespace fw
