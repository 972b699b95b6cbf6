// A linked GLSL program. Shader bodies are written once in the GLSL ES 3.00 subset; only the
// header (#version, and precision on ES) differs between desktop and phones.
#pragma once

#include "platform/render/GlApi_internal.h"

#include <string>

namespace sp {

/// "#version 330 core" on desktop GL, "#version 300 es" plus precision statements on ES.
std::string glslHeader(bool gles);

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the GLSL log in an error line when either step fails.
    bool build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody, bool gles);
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    /// Forgets the program without deleting it (its context is already gone).
    void abandon() { id_ = 0; }
    /// -1 (and no error) when the uniform is absent or optimised away.
    GLint uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

private:
    GLuint id_ = 0;
};

}  // namespace sp
