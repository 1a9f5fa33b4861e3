#pragma once
// Scenes registered by name with a function that builds their objects. Loading takes effect
// at the end of the frame: every object not marked to survive is destroyed, then the new
// scene is built.

#include <functional>
#include <map>
#include <string>

namespace engine {

class Engine;

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    // Asks for `name` to be loaded at the end of this frame. Unknown names are refused
    // (logged, false) and the current scene stays.
    bool LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return active_; }
    bool loadPending() const { return !pending_.empty(); }
    int loadCount() const { return loads_; }  // scenes loaded since start

private:
    friend class Engine;
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::string pending_;
    int loads_ = 0;
};

}  // namespace engine
