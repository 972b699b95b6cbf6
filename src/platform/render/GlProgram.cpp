#include "platform/render/GlProgram_internal.h"

#include "platform/engine/Log.h"

#include <vector>

namespace sp {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint len = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    if (len <= 1) return "(no log)";
    std::vector<char> text(static_cast<size_t>(len) + 1, '\0');
    if (program)
        glGetProgramInfoLog(object, len, nullptr, text.data());
    else
        glGetShaderInfoLog(object, len, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

GLuint compile(const std::string& name, GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        logError("render: ", type == GL_VERTEX_SHADER ? "vertex" : "fragment", " shader '", name, "' does not compile:\n",
                 infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Must come first in the source, as GLSL allows nothing but comments and white space before
// #version.
std::string glslHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                : "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody,
                      bool gles) {
    // The old program goes before the new one is tried, so a failed rebuild leaves none, and
    // uniform locations fetched earlier must be looked up again.
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    const std::string header = glslHeader(gles);
    const GLuint vs = compile(name, GL_VERTEX_SHADER, header + vertexBody);
    // Skipped when the vertex stage failed, so only the first error is logged.
    const GLuint fs = vs ? compile(name, GL_FRAGMENT_SHADER, header + fragmentBody) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Detached, the deleted shaders go now rather than with the program.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        logError("render: shader program '", name, "' does not link:\n", infoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

}  // namespace sp
