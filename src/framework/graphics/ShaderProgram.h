#pragma once

#include <stdexcept>
#include <string>

namespace fw {

class ShaderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A linked GLSL ES program. Throws ShaderError with the compiler's log.
class ShaderProgram {
 public:
  ShaderProgram(const std::string& vertexSource, const std::string& fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  unsigned int handle() const { return program_; }
  int attribute(const char* name) const;
  int uniform(const char* name) const;
  void bind() const;
  void dispose();

 private:
  unsigned int program_ = 0;
};

}  // namespace fw
