/*
 * Builds a GLSL program from two source strings, owns it, and sets its uniforms by name. Build
 * compiles both stages, links them and swaps the result in only once everything has succeeded. The
 * setters go through Location, which asks GL once per name and then answers from a map that lives
 * as long as the program does.
 */
#include "engine/render/Shader.h"

#include <utility>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero and is 0 when there is no log; one byte at least is
    // kept, and the loop below strips the zeros.
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns 0 on failure, with the shader object already deleted; `log` must not be null and is
// written only then.
GLuint Compile(GLenum stage, const char* source, std::string* log) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        *log = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Shader::~Shader() { Release(); }

// The source is left with program 0, so its destructor deletes nothing.
Shader::Shader(Shader&& other) noexcept
    : program_(std::exchange(other.program_, 0)), locations_(std::move(other.locations_)) {}

Shader& Shader::operator=(Shader&& other) noexcept {
    if (this != &other) {
        Release();
        program_ = std::exchange(other.program_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

bool Shader::Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string* error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &log);
    if (!vs) {
        if (error) *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = std::string(name) + " link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // The old program goes only now, so a failed build leaves it usable. Its cached locations go
    // too, as a new link may number uniforms differently.
    Release();
    program_ = program;
    return true;
}

void Shader::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    locations_.clear();
}

GLint Shader::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, uniform);
    // A result of -1 is stored as well, so an absent uniform is not looked up again.
    locations_.emplace(uniform, location);
    return location;
}

// glUniform calls write to the program in use while Location asks program_, so Use has to come
// first.
void Shader::Set(const char* uniform, const glm::mat4& m) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

// The guard also keeps values[0] from being read when the array is empty.
void Shader::SetArray(const char* uniform, const glm::vec3* values, int count) {
    if (count > 0) glUniform3fv(Location(uniform), count, glm::value_ptr(values[0]));
}

void Shader::SetArray(const char* uniform, const glm::vec4* values, int count) {
    if (count > 0) glUniform4fv(Location(uniform), count, glm::value_ptr(values[0]));
}

}  // namespace engine
