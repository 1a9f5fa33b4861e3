#pragma once
// One linked GLSL program (vertex + fragment) and a cache of its uniform locations. Needs a
// current OpenGL 3.3 core context for every call, the destructor included.

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;

    // --- lifecycle ---
    // Compiles and links; on failure returns false with the compiler's log in *error (prefixed
    // with `name`) and keeps any program it had.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Release();

    // --- operations ---
    void Use() const { glUseProgram(program_); }
    // -1 when the program has no such active uniform (setting it is then a no-op, as in GL).
    GLint Location(const char* uniform);
    void Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
    void Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
    void Set(const char* uniform, const glm::vec2& v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, const glm::vec3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, const glm::vec4& v) { glUniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
    void Set(const char* uniform, const glm::mat4& m);
    void SetArray(const char* uniform, const glm::vec3* values, int count);
    void SetArray(const char* uniform, const glm::vec4* values, int count);

    GLuint program() const { return program_; }
    bool isBuilt() const { return program_ != 0; }

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;  // uniform name → location (-1 when absent)
};

}  // namespace engine
